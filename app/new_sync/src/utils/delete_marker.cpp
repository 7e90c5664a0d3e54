#include "new_sync/utils/delete_marker.h"

#include <QCryptographicHash>
#include <QStringList>

namespace iw::file_sync {
namespace {

const QString marker = QStringLiteral("_delete_");

QString markerHash(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i].unicode() & 0xff);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

QString withDeleteMarker(const QString& text) { return text + marker + markerHash(text); }

bool carriesDeleteMarker(const QString& text) {
    const QStringList pieces = text.split(marker);
    return pieces.size() == 2 && pieces[1] == markerHash(pieces[0]);
}

}  // namespace iw::file_sync
