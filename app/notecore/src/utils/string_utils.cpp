/*
 * Turns soft hyphens into line breaks, and decodes UTF-8 and Base64 strictly: damaged input gives
 * nullopt instead of repaired text.
 */
#include "note_ffi/utils/string_utils.h"

#include <QStringDecoder>

namespace iw {

QString StringUtils::replaceWrongUnicode(const QString& text) {
    QString replaced = text;
    replaced.replace(QChar(0x00AD), QLatin1Char('\n'));
    return replaced;
}

std::optional<QString> StringUtils::decodeUtf8Strictly(QByteArrayView bytes) {
    // Stateless makes a character cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The error pointer must be valid, as each refusal writes through it; success leaves it untouched.
// Empty text decodes to an empty string.
std::optional<QString> StringUtils::decodeBase64Text(const QString& text, QString* error) {
    const auto refuse = [error](QString reason) -> std::optional<QString> {
        *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() % 4 != 0) return refuse(QStringLiteral("length %1 is not a multiple of 4").arg(text.size()));
    // At most two are counted, so in "A===" the one at index 1 is refused as an invalid character.
    qsizetype padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == QLatin1Char('=')) ++padding;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const QChar c = text[i];
        const bool alphabet = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                              (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('/');
        if (!alphabet) return refuse(QStringLiteral("invalid character at %1").arg(i));
    }
    // By default fromBase64 skips characters it does not know, which is why they are checked
    // above.
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    std::optional<QString> decoded = decodeUtf8Strictly(bytes);
    if (!decoded) return refuse(QStringLiteral("the decoded bytes are not UTF-8"));
    return decoded;
}

}  // namespace iw
