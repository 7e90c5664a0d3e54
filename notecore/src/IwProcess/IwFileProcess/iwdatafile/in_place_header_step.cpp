#include "IwProcess/IwFileProcess/iwdatafile/in_place_header_step.h"

#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/edit_rollback.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "adapter/wfile_lock.h"

#include <optional>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kSeekFailure = "fseek failed-----errno:";

// The file is still open after a failed seek or read: close it, and report 25 when that fails
// and the step says so.
int closeAfterFailure(const InPlaceHeaderStep& step, IwStream& file, int code) {
    return closeOrLog(file) || !step.closeFailureGives25 ? code : 25;
}

// Reads the footer offset from the old tail and appends a new tail holding it. The read leaves
// the stream at the end, but a stream switching from reading to writing must seek first.
int appendTailCopy(const InPlaceHeaderStep& step, IwStream& file) {
    if (!seekOrLog(file.get(), -static_cast<long>(container::kLengthWordSize), SEEK_END, kSeekFailure,
                   ErrmsgLabel::Plain))
        return closeAfterFailure(step, file, 38);
    unsigned char offsetBytes[container::kLengthWordSize];
    if (!readOrLog(file.get(), offsetBytes, sizeof offsetBytes, "read file tail failed-----errno:",
                   ErrmsgLabel::Plain))
        return closeAfterFailure(step, file, 17);
    if (!seekOrLog(file.get(), 0, SEEK_END, kSeekFailure, ErrmsgLabel::Plain)) return closeAfterFailure(step, file, 38);
    if (!writeTailStrToFile(file, container::decodeInt32(offsetBytes))) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    return 0;
}

// Writes the header and, where the step asks, the tail copy, and closes the file.
int writeHeaderAndTail(const InPlaceHeaderStep& step, const std::string& path) {
    IwStream file = iwfopen(path.c_str(), "rb+");
    if (!file) {
        NOTE_LOG_SYSTEM_ERROR(step.openFailureText, step.openFailureLabel);
        return 1;
    }
    if (!seekOrLog(file.get(), 0, SEEK_SET, kSeekFailure, ErrmsgLabel::Plain)) return closeAfterFailure(step, file, 38);
    const std::string header = std::string(step.typeWord) + std::string(step.targetVersion);
    if (!writeHeaderStrToFile(file, header)) {
        NOTE_LOG(ERROR) << "writeHeaderStrToFile error";
        return 18;
    }
    if (step.appendTail) {
        if (const int code = appendTailCopy(step, file); code != 0) return code;
    }
    if (!iwfclose(file, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    return 0;
}

}  // namespace

int runInPlaceHeaderStep(const InPlaceHeaderStep& step, const std::string& path) {
    std::optional<ExclusiveFileLock> lock;
    if (!step.callerHoldsLock && !(lock = ExclusiveFileLock::tryLock(path.c_str()))) {
        NOTE_LOG_SYSTEM_ERROR("file lock failed-----errno:", ErrmsgLabel::Plain);
        return 1;
    }
    if (!recoverInterruptedEditLocked(path)) return 1;
    if (!verifyFileUsefulWithVersion(path.c_str(), step.sourceVersion)) {
        NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion file error";
        return 35;
    }
    const auto record = RollbackRecord::write(path);
    if (!record) return 1;
    int code = writeHeaderAndTail(step, path);
    if (code == 0 && step.verify && !verifyFileUsefulWithVersion(path.c_str(), step.targetVersion)) {
        NOTE_LOG(ERROR) << "verifyFileUsefulWithVersion bak file error";
        code = 35;
    }
    if (code == 0 && !record->remove()) code = 1;
    if (code != 0) record->restore();
    return code;
}

}  // namespace notecore
