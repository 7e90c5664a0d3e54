#pragma once
// The library's two output channels, both on standard error: debug lines behind the library's
// prefix and each export's error lines, as they are.

namespace pdf_engine {

// The prefix of every debug line ("libmupdf debug: " in the PDF engine). The core leaves it to
// each library built on it: defined once in the library's own code.
extern const char kDebugLinePrefix[];

// kDebugLinePrefix + the formatted text + "\n" (a format ending in "\n" leaves an empty line).
void debugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text as it is.
void errorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pdf_engine
