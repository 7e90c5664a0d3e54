/*
 * Replaces control characters and Unicode line separators with visible escapes, so that a text put
 * into a log line cannot break it in two.
 */
#include "lib_base/log_safe.h"

#include <algorithm>

namespace iw {
namespace {

// Covers the control characters below space, DEL with the range up to U+009F, and the line and
// paragraph separators.
bool needsEscape(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

}  // namespace

QString logSafe(const QString& text) {
    // Most names hold no control character: they are handed back without a copy.
    if (std::none_of(text.begin(), text.end(), needsEscape)) return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!needsEscape(c)) {
            escaped += c;
            continue;
        }
        switch (c.unicode()) {
            case u'\n': escaped += QLatin1String("\\n"); break;
            case u'\r': escaped += QLatin1String("\\r"); break;
            case u'\t': escaped += QLatin1String("\\t"); break;
            default:
                if (c.unicode() > 0xff) escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

}  // namespace iw
