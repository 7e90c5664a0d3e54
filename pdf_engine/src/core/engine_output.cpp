#include "engine_output.h"

#include <cstdarg>
#include <cstdio>

namespace pdf_engine {

void debugLine(const char* format, ...) {
    // One write per line, so lines of instances on other threads do not interleave.
    char line[1024];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s%s\n", kDebugLinePrefix, line);
}

void errorLine(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

}  // namespace pdf_engine
