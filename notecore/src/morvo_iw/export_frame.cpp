/*
 * Holds what one export call needs from start to end: the constructor notes the time and writes
 * the Begin line, text() checks string arguments, and finish() writes the End line in the form the
 * frame chose. Texts appended during the call go at the end of that line, so they must be set
 * before finish() runs.
 */
#include "morvo_iw/export_frame.h"

#include "log/note_log.h"

namespace notecore {
namespace {

constexpr std::string_view kBeginText = " Begin.//////////";
constexpr std::string_view kEndText = " End.//////////";
constexpr std::string_view kMarkedEndText = " End.////////// cost time:";

}  // namespace

ExportCall::ExportCall(const ExportFrame& frame) : frame_(frame), start_(noteClock().now()) {
    // Set up before the Begin line, so both are already in force when that line is logged.
    if (frame_.kind == ExportKind::Query) {
        keptReads_.emplace();
        infoAsDebug_.emplace();
    }
    if (frame_.lines != ExportLines::None) NOTE_LOG(INFO) << frame_.name << kBeginText;
}

std::optional<std::string> ExportCall::text(const char* argument, std::string_view emptyText) const {
    // The null test has to come first, since the second test reads through the pointer.
    if (argument == nullptr || *argument == '\0') {
        NOTE_LOG(ERROR) << emptyText;
        return std::nullopt;
    }
    return std::string(argument);
}

void ExportCall::logException(const char* what) const { NOTE_LOG(ERROR) << frame_.name << " exception:" << what; }

void ExportCall::finish() const {
    // A skipped End line wins over whatever form the frame asks for.
    if (endSkipped_) return;
    switch (frame_.lines) {
    case ExportLines::None: return;
    case ExportLines::BeginEnd: NOTE_LOG(INFO) << frame_.name << kEndText << endSuffix_; return;
    case ExportLines::BeginEndMarked: NOTE_LOG(INFO) << frame_.name << kMarkedEndText << endSuffix_; return;
    case ExportLines::BeginEndTimed:
        // Measured from start_, which the constructor read before logging anything.
        NOTE_LOG(INFO) << log::costTime(std::string(frame_.name) + std::string(kEndText), start_) << endSuffix_;
        return;
    case ExportLines::BeginDebugEnd: NOTE_DEBUG_LOG() << frame_.name << kMarkedEndText << endSuffix_; return;
    }
}

}  // namespace notecore
