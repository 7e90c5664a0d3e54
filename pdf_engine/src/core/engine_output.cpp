/*
 * Formats debug lines, error lines and MuPDF's messages into fixed stack buffers and passes each
 * to emit, which picks the installed sink or standard error. The sink is one atomic pointer shared
 * by all threads. A context's own warnings and errors come this way only after routeEngineMessages
 * has been called on it.
 */
#include "engine_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pdf_engine {
namespace {

std::atomic<LineSink> installedSink{nullptr};

// To the sink without its line ends, else to standard error as it is.
void emit(int level, char* line) {
    // Loaded once per line, so a change by another thread between the test and the call cannot
    // make the pointer null here.
    if (LineSink sink = installedSink.load()) {
        // Cuts in place, and all trailing line ends at once: "getPage pageNumber 3\n" gets a
        // second one from debugLine, and both go.
        for (size_t length = std::strlen(line); length > 0 && line[length - 1] == '\n'; --length) line[length - 1] = '\0';
        sink(level, line);
    } else {
        std::fputs(line, stderr);
    }
}

void emitMessage(int level, const char* label, const char* message) {
    char line[1024];
    std::snprintf(line, sizeof line, "%s: %s\n", label, message);
    emit(level, line);
}

}  // namespace

void setLineSink(LineSink sink) { installedSink.store(sink); }

void debugLine(const char* format, ...) {
    // One write per line, so lines of instances on other threads do not interleave.
    char text[1024];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    char line[1100];
    // The text is at most 1023 characters, so a prefix of up to 75 still leaves room for the line
    // end and terminator in 1100.
    std::snprintf(line, sizeof line, "%s%s\n", kDebugLinePrefix, text);
    emit(kDebugLevel, line);
}

void errorLine(const char* format, ...) {
    char line[1024];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    emit(kErrorLevel, line);
}

void routeEngineMessages(fz_context* ctx) {
    fz_set_warning_callback(ctx, [](void*, const char* message) { emitMessage(kWarningLevel, "warning", message); }, nullptr);
    fz_set_error_callback(ctx, [](void*, const char* message) { emitMessage(kErrorLevel, "error", message); }, nullptr);
}

}  // namespace pdf_engine
