// The exports that set the library up and the small utilities the host calls to check that it
// can reach the library.

#include "log/note_clock.h"
#include "log/note_log.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/host_api.h"
#include "notecore/notecore.h"

#include <chrono>
#include <clocale>
#include <cstdint>
#include <string>

using notecore::ExportLines;
using notecore::runExport;

namespace {

constexpr std::chrono::milliseconds kLongRunningWait{5};

// Two's complement wrap-around instead of undefined behaviour on overflow.
std::int64_t wrappingSum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

void hostCallback() { NOTE_LOG(INFO) << "callHost callback called"; }

// setlocale must not run while other threads format or convert text, and the host calls
// initLocale on the first use of the library by each of its threads. The locale is therefore
// set on the first call only; later calls give the name it was set to (null if it failed).
const char* utf8LocaleName() {
    // glibc has no locale named ".UTF-8"; "C.UTF-8" is the UTF-8 locale every system has.
    static const std::string name = [] {
        const char* set = std::setlocale(LC_ALL, "C.UTF-8");
        return std::string(set ? set : "");
    }();
    return name.empty() ? nullptr : name.c_str();
}

}  // namespace

extern "C" {

NOTECORE_API const char* initLocale(void) { return utf8LocaleName(); }

NOTECORE_API void logInitNative(const char* logDirectory) {
    runExport({"logInitNative", ExportLines::None}, [&](notecore::ExportCall& call) {
        NOTE_LOG(INFO) << "logInit Begin.";
        const auto directory = call.text(logDirectory);
        if (!directory) return;
        NOTE_LOG(INFO) << "logInit path:" << *directory;
        notecore::log::logToFilesIn(*directory);
        NOTE_LOG(INFO) << "logInit 1 path:" << *directory;
        NOTE_LOG(INFO) << "logInit END.";
    });
}

NOTECORE_API int32_t InitHostApiDL(void* data) {
    return runExport({"InitHostApiDL", ExportLines::None}, std::int32_t{-1},
                     [&] { return notecore::takeHostApi(static_cast<const NotecoreHostApi*>(data)); });
}

NOTECORE_API int64_t callHost(CallHostFunction f) {
    return runExport({"callHost", ExportLines::None}, std::int64_t{0}, [&]() -> std::int64_t {
        if (f == nullptr) {
            NOTE_LOG(ERROR) << "callHost: no function to call";
            return 0;
        }
        NOTE_LOG(INFO) << "callHost calls the host";
        return f(&hostCallback);
    });
}

NOTECORE_API void setLinkCallback(MeasureTextCallback, TextImageCallback, int64_t) {}

NOTECORE_API int64_t sum(int64_t a, int64_t b) { return wrappingSum(a, b); }

NOTECORE_API int64_t sum_long_running(int64_t a, int64_t b) {
    notecore::noteClock().sleepFor(kLongRunningWait);
    return wrappingSum(a, b);
}

}  // extern "C"
