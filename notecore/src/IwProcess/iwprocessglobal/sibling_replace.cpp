#include "IwProcess/iwprocessglobal/sibling_replace.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/chunk_copy.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr const char* kSiblingSuffix = ".update";
// Exclusive creation: a sibling that appeared after the stale one was removed is not ours.
constexpr const char* kCreateExclusively = "wbx";

bool exists(const std::string& path) { return wfileAccess(path.c_str(), 0) == 0; }

bool removeStaleSibling(const std::string& sibling) {
    if (!exists(sibling) || wfileRemove(sibling.c_str()) == 0) return true;
    NOTE_LOG_SYSTEM_ERROR(" remove file failed.errno:", ErrmsgLabel::Plain);
    return false;
}

// Fills the freshly created sibling with the whole source, makes it durable, checks it and
// moves it over the target.
ReplaceOutcome fillAndMove(IwStream& source, IwStream& copy, const std::string& sibling, const char* target,
                           const SiblingCheck& check) {
    const auto length = streamLength(source.get());
    if (!length || !copyChunks(source.get(), 0, copy, 0, *length, WritePosition::Anywhere))
        return ReplaceOutcome::CopyFailed;
    if (!iwfclose(copy, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "fclose error";
        return ReplaceOutcome::CopyFailed;
    }
    if (!closeOrLog(source)) return ReplaceOutcome::CopyFailed;
    if (check && !check(sibling.c_str())) return ReplaceOutcome::CheckFailed;
    if (!rename_sync_file(sibling.c_str(), target)) return ReplaceOutcome::CopyFailed;
    return ReplaceOutcome::Replaced;
}

}  // namespace

std::string siblingOf(const char* target) { return std::string(target) + kSiblingSuffix; }

ReplaceOutcome replaceWithCopy(const char* source, const char* target, const SiblingCheck& check) {
    IwStream input = iwfopen(source, "rb");
    if (!input) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return ReplaceOutcome::CopyFailed;
    }
    const std::string sibling = siblingOf(target);
    if (!removeStaleSibling(sibling)) return ReplaceOutcome::StaleSiblingNotRemoved;
    IwStream copy = iwfopen(sibling.c_str(), kCreateExclusively);
    if (!copy) {
        NOTE_LOG(ERROR) << "open dest file error:" << sibling;
        return ReplaceOutcome::CopyFailed;
    }
    const ReplaceOutcome outcome = fillAndMove(input, copy, sibling, target, check);
    if (outcome != ReplaceOutcome::Replaced) {
        // The sibling we created never outlives a failure (unless the rename took it already).
        iwfclose(copy, kCloseOnly);
        if (exists(sibling)) wfileRemove(sibling.c_str());
    }
    return outcome;
}

}  // namespace notecore
