#pragma once
// A route or input value as a whole decimal number: digits only (a leading "-" allowed),
// within int; anything else is none.

#include <QString>

#include <charconv>
#include <optional>

namespace iw::plugin_note {

inline std::optional<int> wholeNumber(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    int value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.constData(), end, value);
    if (bytes.isEmpty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace iw::plugin_note
