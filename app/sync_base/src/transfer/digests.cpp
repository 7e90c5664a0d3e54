/*
 * Computes MD5 digests in lowercase hex, of a text's low bytes or of a file's content.
 */
#include "sync_base/transfer/digests.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace iw::sync_base {

QString md5OfCodeUnitLowBytes(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // The high byte is lost: U+0141 counts as 0x41, the same as "A".
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

std::optional<QString> fileMd5(const QString& path) {
    const QFileInfo info(path);
    // An empty result means there is no regular file at the path; nullopt means it could not be
    // read.
    if (!info.exists() || !info.isFile()) return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file)) return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace iw::sync_base
