/*
 * Records where an error arose and turns caught exceptions into text. An IwError takes its stack
 * trace while it is constructed; errorText and errorTrace look into a stored exception by
 * rethrowing it and catching it by type, so both need a non-null pointer.
 */
#include "core/iw_error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace iw {
namespace {

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; the mangled part is demangled.
QString demangledFrame(const char* symbol) {
    const std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // For "app(_Z3foov+0x12)", open is 3 and plus is 11, so the 7 characters between them are
    // demangled and the result is "app(foo()+0x12)". A frame without a name between the two marks
    // is returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return QString::fromStdString(line);
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return QString::fromStdString(line);
    return QString::fromStdString(line.substr(0, open + 1) + demangled.get() + line.substr(plus));
}

}  // namespace

QStringList captureStackTrace(int skip) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // One malloc'd block holds both the pointers and their texts, so a single free releases
    // everything.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    QStringList lines;
    if (!symbols) return lines;
    // Frame 0 is this function itself; skip leaves out that many further callers.
    for (int i = 1 + skip; i < count; ++i) lines << demangledFrame(symbols.get()[i]);
    return lines;
}

IwError::IwError(const std::string& message) : std::runtime_error(message), trace_(captureStackTrace(1)) {}

IwError::IwError(const QString& message) : IwError(message.toStdString()) {}

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QStringList errorTrace(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IwError& e) {
        return e.trace();
    } catch (...) {
        // Other exceptions carry no trace, so this one shows where the error was handled, not
        // where it was thrown.
        return captureStackTrace(1);
    }
}

}  // namespace iw
