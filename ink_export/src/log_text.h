#pragma once
// The library's fixed texts: standard error, no line end, flushed at once.

#include <cstdio>
#include <string>

namespace ink_export {

inline void logText(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace ink_export
