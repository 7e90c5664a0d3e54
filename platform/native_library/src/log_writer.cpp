#include "native_library/log_writer.h"

#include "core/log_sink.h"
#include "native_library/native_library.h"

namespace iw {
namespace {

// The library's levels: 0 debug, 1 warning, 2 error.
void logLibraryLine(int level, const char* line) {
    const ALogMode mode = level >= 2 ? ALogMode::error : level == 1 ? ALogMode::warning : ALogMode::debug;
    logToSink(QString::fromUtf8(line), mode);
}

}  // namespace

void handLogWriter(ThreadLibrary& library) {
    using SetLogWriter = void (*)(void (*)(int, const char*));
    void* found = nullptr;
    try {
        found = library.symbol("setLogWriter");
    } catch (const NativeLibraryError&) {
        return;  // a library of an older build, or a test's stand-in
    }
    reinterpret_cast<SetLogWriter>(found)(&logLibraryLine);
}

}  // namespace iw
