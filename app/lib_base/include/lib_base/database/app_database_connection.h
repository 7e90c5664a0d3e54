#pragma once
// The connection of the per-user app database: the files of a user, and the opening of the
// encrypted file (converting an older plain file first) on the database's worker.

#include "lib_base/database/database.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::db {

// <application-support folder>/<user id>, and the files in it.
QString userDatabaseFolder(const QString& userId);
QString encryptedDatabasePath(const QString& userId);  // en_inkwarden.db
QString plainDatabasePath(const QString& userId);      // inkwarden.db (an older, unencrypted file)

// The encrypted path of the user (the folder need not exist yet).
QCoro::Task<QString> databaseFile(QString userId);

// Prepares the schema once the connection is open; isNew tells that neither file existed.
using SchemaPreparation = std::function<QCoro::Task<>(const SqlExecutor& opening, bool isNew)>;

// Returns at once a database whose worker converts a plain file when needed, opens (creating
// the user's folder and the file when missing) and keys the encrypted file, then runs prepare
// ahead of every caller's statement.
std::unique_ptr<Database> connect(const QString& userId, const QByteArray& passphrase, SchemaPreparation prepare);

}  // namespace iw::db
