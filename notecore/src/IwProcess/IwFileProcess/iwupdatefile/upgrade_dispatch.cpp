// The dispatch loop and its closing work: the file's times put back, and a leftover sibling
// removed only when no step holds the file, or moved back when it is the only copy left.

#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_dispatch.h"

#include "IwProcess/IwFileProcess/iwupdatefile/legacy_format_upgrade.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwgenericsfunction/string_match.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/wfile.h"
#include "adapter/wfile_lock.h"
#include "adapter/wfile_sync.h"
#include "log/note_clock.h"
#include "log/note_log.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace notecore {
namespace {

constexpr std::chrono::milliseconds kBetweenSteps{10};
constexpr std::string_view kUnsupportedVersion = "IW_FILE_VER_20200004";

// Gives the first row that takes the version, so the order of the table decides when two rows
// would match, or null when none does. The pointer refers into the caller's vector and is valid as
// long as that is unchanged.
const UpgradeRow* rowFor(const std::vector<UpgradeRow>& rows, const std::string& version) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&version](const UpgradeRow& row) {
        // The comparison is strict: a matchesOlder row set at IW_FILE_VER_20220013 does not take
        // that version itself, which needs a row of its own.
        return row.matchesOlder ? compareFileVersions(version, row.version) < 0 : version == row.version;
    });
    return found == rows.end() ? nullptr : &*found;
}

// The sibling of an interrupted step: removed while the file exists and no step holds it; the
// only copy left, when the file is gone, goes back under the file's name if it verifies.
// Gives false when it had to bring the sibling back.
bool settleSibling(const DispatcherForm& form, const std::string& path) {
    // The sibling of "a.note" is "a.note.update", in the same directory.
    const std::string sibling = path + ".update";
    if (wfileAccess(sibling.c_str(), 0) != 0) return true;
    if (wfileAccess(path.c_str(), 0) != 0) {
        // The check comes before the rename, so an incomplete sibling never takes the file's name.
        // It is checked at the version it carries itself, since there is no other file to compare
        // with. Both outcomes give false, so the call reports failure even when the move back
        // worked.
        if (verifyFileUsefulWithVersion(sibling.c_str(), readFileVersion(sibling.c_str())) &&
            rename_sync_file(sibling.c_str(), path.c_str())) {
            NOTE_LOG(ERROR) << "file missing, its update file moved back";
        } else {
            NOTE_LOG(ERROR) << "file missing, its update file kept";
        }
        return false;
    }
    // The lock is held in a local until the function returns, which covers the removal below. A
    // file locked elsewhere may have a step at work on this very sibling, so it is left alone, and
    // that does not count as a failure.
    const std::optional<ExclusiveFileLock> lock = ExclusiveFileLock::tryLock(path.c_str());
    if (!lock) {
        NOTE_LOG(ERROR) << "update file in use, not removed";
        return true;
    }
    if (wfileRemove(sibling.c_str()) != 0) NOTE_LOG(ERROR) << form.siblingNotRemovedText;
    return true;
}

// The state of one upgrade call. run() is the frame that does the closing work on every outcome,
// upgrade() makes the checks and converts a legacy file, and loop() runs the steps. The form, the
// rows and the context are held by reference and must outlive the object; the paths are its own
// copies.
class Upgrade {
public:
    Upgrade(const DispatcherForm& form, const std::vector<UpgradeRow>& rows, IwCommon& common, std::string path,
            std::string bakPath)
        : form_(form), rows_(rows), common_(common), path_(std::move(path)), bakPath_(std::move(bakPath)) {}

    bool run() {
        NOTE_LOG(INFO) << form_.name << " Begin.//////////";
        NOTE_LOG(INFO) << "srcPath:" << path_ << ", bakPath:" << bakPath_;
        // A stop request left over from before this call is dropped here; otherwise it would end
        // the upgrade at the first row that tests for it.
        clearUpgradeStop(common_);
        if (form_.secondBeginLine) NOTE_LOG(INFO) << form_.name << " Begin.//////////1111";
        bool result = upgrade();
        // Done after a failure too, because earlier steps may already have changed the file.
        // times_ is empty when upgrade() returned before reading the times, and then nothing is
        // put back. A failure here is logged but does not change the result.
        if (times_ && wfileUtime(path_.c_str(), &*times_) != 0) NOTE_LOG(ERROR) << form_.timesNotRestoredText;
        // Can only turn a success into a failure, never the reverse.
        if (!settleSibling(form_, path_)) result = false;
        NOTE_LOG(INFO) << form_.name << " End.//////////";
        return result;
    }

private:
    bool upgrade() {
        if (path_.empty()) {
            NOTE_LOG(ERROR) << "para is empty.";
            return false;
        }
        if (wfileAccess(path_.c_str(), 0) != 0) {
            NOTE_LOG(ERROR) << "IwBackUp:: src file not exist.";
            return false;
        }
        WFileStat stat;
        if (wfileStat(path_.c_str(), &stat) != 0) {
            NOTE_LOG(ERROR) << "get original file time error";
            return false;
        }
        // Taken before the legacy conversion and the steps, the points from which the file can
        // change.
        times_ = WFileTimes{stat.accessTime, stat.modificationTime};
        // An empty suffix skips the check, so the mark form accepts any file name.
        if (!form_.requiredSuffix.empty() && !endsWith(path_, form_.requiredSuffix)) {
            NOTE_LOG(ERROR) << "src file not " << form_.typeWord;
            return false;
        }
        // A file without the expected type word goes on only if its start carries the legacy
        // version. Passing a mark to the note dispatcher, or a note to the mark one, therefore
        // ends here with false.
        if (!startsWith(readFileTypeWord(path_.c_str()), form_.typeWord)) {
            if (readVersionAtStart(path_.c_str()) != container::kLegacyVersion) {
                NOTE_LOG(ERROR) << "not support file version";
                return false;
            }
            if (nonLumenFormatUpgrade(common_, path_) != 0) return false;
        }
        // Read after the possible conversion, so a converted legacy file is treated from here on
        // like any other and may still need steps.
        std::string version = readFileVersion(path_.c_str());
        if (form_.logsVersionFirst) NOTE_LOG(INFO) << "fileVersion:" << version;
        // Tested before the loop because a newer file must not be handed to a step. Past this and
        // the next check, the version is older than the current one or could not be read.
        if (compareFileVersions(version, kCurrentFileVersion) > 0) {
            NOTE_LOG(ERROR) << "current file version is higher than app version";
            return false;
        }
        if (version == kCurrentFileVersion) {
            NOTE_LOG(INFO) << "current file is the lastest version, no need update";
            return true;
        }
        return loop(std::move(version));
    }

    // The next version is read back from the file and not taken from the row, so the table need
    // not state where a step leads. For example, a step that turns 20220013 into 20230014 makes
    // the next round look up the row for 20230014.
    bool loop(std::string version) {
        // Both objects live through all rounds, and every step receives the same two through the
        // call record.
        IwDataFile first, second;
        const UpgradeCall call{first, second, common_, path_, bakPath_};
        while (version != kCurrentFileVersion) {
            if (version.empty()) {
                NOTE_LOG(ERROR) << "file update error";
                return false;
            }
            // Turned away before the lookup, since a matchesOlder row could otherwise take this
            // version.
            const UpgradeRow* row = version == kUnsupportedVersion ? nullptr : rowFor(rows_, version);
            if (!row) {
                NOTE_LOG(ERROR) << form_.notSupportedText;
                return false;
            }
            if (row->lineIsError) NOTE_LOG(ERROR) << row->line;
            else NOTE_LOG(INFO) << row->line;
            // Tested between steps, so a stop seen here leaves the file at the version the last
            // finished step gave it. The request is cleared once it has been honoured.
            if (row->testsStop && upgradeStopRequested(common_)) {
                NOTE_LOG(ERROR) << "user stop file update at this time";
                clearUpgradeStop(common_);
                return false;
            }
            const WallTime start = noteClock().now();
            if (row->step(call) != 0) {
                NOTE_LOG(ERROR) << row->failureText;
                return false;
            }
            if (!row->costText.empty()) {
                NOTE_LOG(INFO) << row->costText
                               << std::chrono::duration<double, std::milli>(noteClock().now() - start).count();
            }
            std::string next = readFileVersion(path_.c_str());
            NOTE_LOG(INFO) << "fileVersion:" << next;
            // A step that reports success but leaves the version alone would get the same row
            // again in every round, so it counts as a failure.
            if (next == version) {
                NOTE_LOG(ERROR) << "file update error";
                return false;
            }
            version = std::move(next);
            noteClock().sleepFor(kBetweenSteps);
        }
        // Reached once, after the last step, and not by a file that was already current on entry.
        // The backup is synced only when a path was given and the file exists.
        if (form_.syncsOnSuccess) {
            wfsyncFile(path_.c_str());
            if (!bakPath_.empty() && wfileAccess(bakPath_.c_str(), 0) == 0) wfsyncFile(bakPath_.c_str());
        }
        return true;
    }

    const DispatcherForm& form_;
    const std::vector<UpgradeRow>& rows_;
    IwCommon& common_;
    std::string path_, bakPath_;
    // Empty until the file's times have been read; run() takes that as the sign that there is
    // nothing to restore.
    std::optional<WFileTimes> times_;
};

}  // namespace

const DispatcherForm& noteDispatcherForm() {
    static const DispatcherForm form{
        .name = "updateNoteFile",
        .typeWord = container::kNoteTypeWord,
        .requiredSuffix = ".note",
        .secondBeginLine = true,
        .syncsOnSuccess = true,
        .notSupportedText = "not support update.",
        .timesNotRestoredText = "can not modify file's modidate.",
        .siblingNotRemovedText = "remove update tmp file failed.",
    };
    return form;
}

// The fields not named keep their defaults: no suffix check, no second begin line and no forced
// write to disk at the end.
const DispatcherForm& markDispatcherForm() {
    static const DispatcherForm form{
        .name = "updateMarkFile",
        .typeWord = container::kMarkTypeWord,
        .logsVersionFirst = true,
        .notSupportedText = "not support update",
        .timesNotRestoredText = "can not modify file's modidate",
        .siblingNotRemovedText = "remove update tmp file failed",
    };
    return form;
}

bool runUpgrade(const DispatcherForm& form, const std::vector<UpgradeRow>& rows, IwCommon& common, std::string path,
                std::string bakPath) {
    return Upgrade(form, rows, common, std::move(path), std::move(bakPath)).run();
}

}  // namespace notecore
