/*
 * Formats fatal errors for standard error, adding a stack trace when the atomic switch is on. The
 * switch starts off, so errors before switchOnDefaultDiagnostics carry no trace.
 */
#include "bridge/diagnostics.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace text_codec::bridge {
namespace {

std::atomic<bool> tracesOn{false};

std::string currentTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    std::string trace;
    for (int i = 0; names != nullptr && i < count; ++i) trace.append("\n    ").append(names[i]);
    // The names share one allocated block, so a single free releases them; a null block gives an
    // empty trace.
    std::free(names);
    return trace;
}

}  // namespace

void switchOnDefaultDiagnostics() {
    const char* setting = std::getenv("TEXT_CODEC_BACKTRACE");
    tracesOn = setting == nullptr || std::strcmp(setting, "0") != 0;
}

bool tracesSwitchedOn() { return tracesOn; }

void reportFatal(std::string_view message) {
    std::string line = "text_codec fatal error: " + std::string(message);
    if (tracesOn) line += currentTrace();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace text_codec::bridge
