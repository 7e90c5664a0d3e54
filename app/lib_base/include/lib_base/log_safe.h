#pragma once
// The form a name takes inside a log line: control characters (C0, DEL, C1) and the Unicode
// line and paragraph separators are written as escapes ("\n", "\r", "\t", "\x00", "\u2028"), so
// a name a server or another program chose can never start a line of its own in the log.
// Everything else, "\" included, stays as it is.

#include <QString>

namespace iw {

QString logSafe(const QString& text);

}  // namespace iw
