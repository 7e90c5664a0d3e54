#pragma once
// An encrypted database read as a person would: the sqlcipher shell keyed with the passphrase,
// one statement list in, its output lines back.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace iw::test {

QStringList sqlcipherLines(const QString& path, const QByteArray& passphrase, const QString& sql);

}  // namespace iw::test
