/*
 * Hashes a text by the low byte of each UTF-16 unit, not by its UTF-8, so U+0141 and A (0x41) give
 * the same digest.
 */
#include "new_sync/utils/md5_text.h"

#include <QCryptographicHash>

namespace iw::file_sync {

QString md5OfCodeUnitLowBytes(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace iw::file_sync
