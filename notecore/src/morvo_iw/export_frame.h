#pragma once
// The frame of every export: its Begin and End lines, its text arguments copied into owned
// strings with the empty check, and the boundary that no exception crosses. An export states
// only its own texts and its failure value:
//
//     return runExport({"fetchPageId", ExportLines::BeginEndMarked}, nullptr,
//                      [&](ExportCall& call) -> char* {
//                          const auto path = call.text(notePath);
//                          if (!path) return nullptr;
//                          ...
//                      });
//
// A body may take the ExportCall or nothing. Whatever happens in the body, the End line is
// written after it (after the error line of a failure), and an exception (std::exception,
// cv::Exception among them, or anything else) is logged and becomes the failure value.

#include "adapter/kept_files.h"
#include "log/note_clock.h"
#include "log/note_log.h"

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

inline constexpr std::string_view kEmptyParameterText = "para is empty.";

enum class ExportLines {
    None,            // the export logs lines of its own, or none
    BeginEnd,        // "<name> Begin.//////////" ... "<name> End.//////////"
    BeginEndMarked,  // ... "<name> End.////////// cost time:" with no number after it
    BeginEndTimed,   // ... "<name> End.////////// cost time:<milliseconds>"
    BeginDebugEnd,   // Begin logged; "<name> End.////////// cost time:" as a debug line
};

// A read-only query answers from the kept files (adapter/kept_files.h) and writes its Begin,
// End and progress lines as debug lines (log::InfoAsDebug): a search asks a dozen of them of
// every note.
enum class ExportKind {
    Ordinary,
    Query,
};

struct ExportFrame {
    const char* name;  // the operation the lines name
    ExportLines lines = ExportLines::BeginEnd;
    ExportKind kind = ExportKind::Ordinary;
};

// One running export.
class ExportCall {
public:
    // Logs the Begin line and reads the clock.
    explicit ExportCall(const ExportFrame& frame);
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // An owned copy of a text argument; none after an ERROR line with emptyText for a null or
    // empty argument.
    std::optional<std::string> text(const char* argument, std::string_view emptyText = kEmptyParameterText) const;
    // Text written directly after the End text ("initNoteProcess End.//////////1").
    void appendToEnd(std::string_view text) { endSuffix_ += text; }
    // Leaves the End line out: the paths on which an export ends without one.
    void skipEnd() { endSkipped_ = true; }

    // The ERROR line of an exception that ended the body.
    void logException(const char* what) const;
    // The End line.
    void finish() const;

private:
    ExportFrame frame_;
    WallTime start_;
    std::optional<KeptReads> keptReads_;
    std::optional<log::InfoAsDebug> infoAsDebug_;
    std::string endSuffix_;
    bool endSkipped_ = false;
};

template <typename Body>
decltype(auto) invokeExportBody(Body& body, ExportCall& call) {
    if constexpr (std::invocable<Body&, ExportCall&>) {
        return body(call);
    } else {
        return body();
    }
}

template <typename Result, typename Body>
Result runExport(const ExportFrame& frame, Result failure, Body&& body) noexcept {
    ExportCall call(frame);
    Result result = failure;
    try {
        result = invokeExportBody(body, call);
    } catch (const std::exception& error) {
        call.logException(error.what());
    } catch (...) {
        call.logException("unknown");
    }
    call.finish();
    return result;
}

// The frame of an export without a result.
template <typename Body>
void runExport(const ExportFrame& frame, Body&& body) noexcept {
    ExportCall call(frame);
    try {
        invokeExportBody(body, call);
    } catch (const std::exception& error) {
        call.logException(error.what());
    } catch (...) {
        call.logException("unknown");
    }
    call.finish();
}

}  // namespace notecore
