// The runner of the rewrite steps and the helpers its stages share.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

namespace notecore {

// Stages take this before writing a block, as it is the place where the next byte goes.
std::int32_t RewriteRun::offset() const { return static_cast<std::int32_t>(std::ftell(target.get())); }

// Without an open target, or after a clean close, the code passes unchanged. Only a failed close
// consults the step's rule: under Code25 a 13 becomes 25, except for a stroke record, which keeps
// 13.
std::int32_t RewriteRun::closeAfterFailure(std::int32_t code, FailurePlace place) {
    if (!target || iwfclose(target, kCloseOnly)) return code;
    NOTE_LOG(ERROR) << "fclose error";
    switch (step.closeFailure) {
    case CloseFailureRule::Code25: return place == FailurePlace::StrokeRecord ? code : 25;
    case CloseFailureRule::FailureCode: return code;
    case CloseFailureRule::FailureCodeButStyles: return place == FailurePlace::Styles ? 25 : code;
    }
    return code;
}

std::int32_t RewriteRun::fail(std::string_view text, std::int32_t code, FailurePlace place) {
    NOTE_LOG(ERROR) << text;
    return closeAfterFailure(code, place);
}

// The length word goes first, and if it fails the payload is not tried. The caller handles the
// false result, as nothing is closed here.
bool RewriteRun::writeLengthAndBytes(const void* bytes, std::int32_t length) {
    const auto word = container::encodeInt32(length);
    return iwfwrite(word.data(), word.size(), 1, target, WritePosition::AfterStart) &&
           iwfwrite(bytes, static_cast<std::size_t>(length), 1, target, WritePosition::AfterStart);
}

std::int32_t runRewriteStep(const RewriteStep& step, IwDataFile& dataFile, IwCommon& common, std::string path,
                            std::string bakPath) {
    RewriteRun run{
        .step = step, .dataFile = dataFile, .common = common, .path = std::move(path), .bakPath = std::move(bakPath)};
    // Stages share their state only through run, so their order matters. The first non-zero result
    // ends the loop; kStepFinished is the one such value that counts as success and is returned as
    // 0.
    for (const RewriteStage stage : step.stages) {
        if (const std::int32_t result = stage(run); result != 0) return result == kStepFinished ? 0 : result;
    }
    return 0;
}

}  // namespace notecore
