#pragma once
// Text helpers of the note binding.

#include <QByteArray>
#include <QString>

#include <optional>

namespace iw {

class StringUtils {
public:
    // Every soft hyphen (U+00AD) becomes "\n"; a text without one comes back unchanged.
    static QString replaceWrongUnicode(const QString& text);
    // The bytes as UTF-8, or nothing when they are not valid UTF-8.
    static std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes);
    // The text of standard Base64 (length a multiple of 4, "=" only at the end) of UTF-8 text;
    // nothing, with the reason in error, otherwise.
    static std::optional<QString> decodeBase64Text(const QString& text, QString* error);
};

}  // namespace iw
