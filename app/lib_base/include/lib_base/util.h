#pragma once
// Small text helpers shared by the application module.

#include <QString>

namespace iw::util {

// A short form of a text for log lines: its first 10 code units and "..." when it is longer;
// an absent (null) or empty text gives the empty text.
QString truncateContent(const QString& text);

// "true" or "false", as log lines show a flag.
inline QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace iw::util
