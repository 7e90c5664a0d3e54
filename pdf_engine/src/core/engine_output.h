#pragma once
// The library's two output channels: debug lines behind the library's prefix and each export's
// error lines, as they are, and MuPDF's own warnings and errors beside them. All go to standard
// error until the program names a writer (setLogWriter), then to it, one line a call.

#include <mupdf/fitz.h>

namespace pdf_engine {

// The prefix of every debug line ("libmupdf debug: " in the PDF engine). The core leaves it to
// each library built on it: defined once in the library's own code.
extern const char kDebugLinePrefix[];

// The writer's levels.
enum LineLevel : int { kDebugLevel = 0, kWarningLevel = 1, kErrorLevel = 2 };
// Receives a line without its line end; any thread.
using LineSink = void (*)(int level, const char* line);
// Null: standard error again. Any thread.
void setLineSink(LineSink sink);

// kDebugLinePrefix + the formatted text + "\n" (a format ending in "\n" leaves an empty line).
void debugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text as it is.
void errorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// MuPDF's warnings ("warning: …") and errors ("error: …") of the context take the same way.
void routeEngineMessages(fz_context* ctx);

}  // namespace pdf_engine
