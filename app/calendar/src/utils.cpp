/*
 * Decodes Base64 text as UTF-8; a character outside the alphabet throws an IwError instead of
 * being skipped.
 */
#include "calendar/utils.h"

#include "core/iw_error.h"

#include <QByteArray>

namespace iw::calendar {

QString base64Decode(const QString& text) {
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw IwError(QStringLiteral("the text is no Base64"));
    return QString::fromUtf8(*decoded);
}

}  // namespace iw::calendar
