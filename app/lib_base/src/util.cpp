/*
 * Cuts a text longer than ten UTF-16 units to its first ten plus three dots.
 */
#include "lib_base/util.h"

namespace iw::util {

QString truncateContent(const QString& text) {
    constexpr qsizetype kShownUnits = 10;
    if (text.isEmpty()) return {};
    if (text.size() > kShownUnits) return text.left(kShownUnits) + QStringLiteral("...");
    return text;
}

}  // namespace iw::util
