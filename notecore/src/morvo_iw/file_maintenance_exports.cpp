// The exports that look after whole files: bringing a copy up to date, keeping a backup,
// clearing rewrite leftovers, the version and soundness checks, and the landscape rewrite of
// mark files.

#include "IwProcess/IwBackup/backup_worker.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/update_check.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/IwFileProcess/iwupdatefile/horizontal_mark_page.h"
#include "IwProcess/iwprocessglobal/file_copy.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "adapter/wfile.h"
#include "adapter/wfile_identity.h"
#include "adapter/wfile_sync.h"
#include "log/note_clock.h"
#include "log/note_log.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using notecore::ExportCall;
using notecore::ExportKind;
using notecore::ExportLines;
using notecore::runExport;

namespace {

// Pause used between the two removals in defragFile and before generateHorizontalMarkPage returns.
constexpr std::chrono::milliseconds kSettleWait{5};

// Turns a null argument into an empty string, so the exports can log it and test it with empty().
// Unlike ExportCall::text it logs nothing itself, so each caller writes its own error line.
std::string textOrEmpty(const char* text) { return text ? text : ""; }

// Logs endText with the time since start. Exports that run with ExportLines::None use it to close
// their own log, because the frame then writes no End line.
void logCostTime(std::string_view endText, notecore::WallTime start) {
    NOTE_LOG(INFO) << notecore::log::costTime(endText, start);
}

// Both exports of the copy update; pathsLine adds syncFile's second debug line.
bool syncFileTailExport(const char* sourcePath, const char* destinationPath, bool pathsLine) {
    // The frame gets ExportLines::None because the body writes its Begin and End lines itself. The
    // frame still turns an exception into false.
    return runExport({"syncFile", ExportLines::None}, false, [&]() -> bool {
        const notecore::WallTime start = notecore::noteClock().now();
        NOTE_LOG(INFO) << "syncFile Begin.//////////";
        const std::string source = textOrEmpty(sourcePath), destination = textOrEmpty(destinationPath);
        NOTE_LOG(INFO) << "srcPath:" << source << " destPath:" << destination;
        if (pathsLine) NOTE_DEBUG_LOG() << "syncFile srcPath:" << source << ", destPath:" << destination;
        // This return leaves the outer body, so an empty source ends without an End line. An empty
        // destination is tested inside the inner lambda below and does get one.
        if (source.empty()) {
            NOTE_LOG(ERROR) << "para is empty.";
            return false;
        }
        // The inner lambda gathers the remaining outcomes in one value, so the End line with its
        // cost time follows each of them, failures included.
        const auto result = [&] {
            if (destination.empty()) {
                NOTE_LOG(ERROR) << "para is empty.";
                return false;
            }
            if (notecore::wfileAccess(source.c_str(), 0) != 0) {
                NOTE_LOG(ERROR) << "src file not exist.";
                return false;
            }
            if (notecore::wfileAccess(destination.c_str(), 0) != 0) {
                NOTE_LOG(ERROR) << "dest file not exist.";
                return false;
            }
            // Three outcomes: kSyncTailFailed answers false, kSyncTailCopied flushes both files
            // and answers true, and any other value answers true without a flush.
            const int synced = notecore::syncFileTail(source.c_str(), destination.c_str());
            if (synced == notecore::kSyncTailFailed) return false;
            if (synced == notecore::kSyncTailCopied) {
                notecore::wfsyncFile(source.c_str());
                notecore::wfsyncFile(destination.c_str());
            }
            return true;
        }();
        logCostTime("syncFile End.//////////", start);
        return result;
    });
}

bool isDirectory(const char* path) {
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
    // examined answers false.
    struct stat record {};
    return ::stat(path, &record) == 0 && S_ISDIR(record.st_mode);
}

// Removes a leftover unless it is the note itself or a folder.
void removeLeftover(const std::string& path, const std::string& notePath, const char* failureText) {
    // A missing leftover is the normal case and returns without a log line.
    if (notecore::wfileAccess(path.c_str(), 0) != 0) return;
    // The path may come straight from the caller, who could name the note itself as its backup.
    // Without this test the removal below would delete the note.
    if (isDirectory(path.c_str()) || notecore::wfileIsSameFile(path.c_str(), notePath.c_str())) {
        NOTE_LOG(ERROR) << "not removed, names the note or a folder:" << path;
        return;
    }
    // A failed removal is only logged. The caller gets no result and carries on with its next
    // step.
    if (notecore::wfileRemove(path.c_str()) != 0) NOTE_LOG(ERROR) << failureText;
}

}  // namespace

extern "C" {

// Differs from host_syncFile only in the extra debug line with both paths.
NOTECORE_API bool syncFile(const char* srcPath, const char* destPath) {
    return syncFileTailExport(srcPath, destPath, true);
}

NOTECORE_API bool host_syncFile(const char* srcPath, const char* destPath) {
    return syncFileTailExport(srcPath, destPath, false);
}

NOTECORE_API bool generateBackupfileBySrcfile(const char* srcPath, const char* backPath) {
    // The closing line is written in the body on success only. With ExportLines::None the frame
    // adds none on the failure paths.
    return runExport({"generateBackupfileBySrcfile", ExportLines::None}, false, [&]() -> bool {
        NOTE_LOG(INFO) << "generateBackupfileBySrcfile Begin.//////////";
        const std::string source = textOrEmpty(srcPath), backup = textOrEmpty(backPath);
        NOTE_LOG(INFO) << "sSrcPath:" << source << " sBackPath:" << backup;
        NOTE_DEBUG_LOG() << "generateBackupfileBySrcfile sSrcPath:" << source << " sBackPath:" << backup;
        // The source is tested first and the first empty text ends the export, so with both empty
        // only "sSrcPath is empty." is logged. The explicit std::pair on the first element fixes
        // the type for the second, which is a bare braced list.
        for (const auto& [text, emptyText] : {std::pair{&source, "sSrcPath is empty."}, {&backup, "sBackPath is empty."}}) {
            if (!text->empty()) continue;
            NOTE_LOG(ERROR) << "para is empty.";
            NOTE_DEBUG_LOG() << emptyText;
            return false;
        }
        // Any answer other than kBackupDone is a failure and returns before the two files are
        // flushed.
        if (notecore::generateBackupfileBySrcfileImpl(source.c_str(), backup.c_str()) != notecore::kBackupDone) {
            NOTE_LOG(ERROR) << "generateBackupfileBySrcfile error.";
            NOTE_DEBUG_LOG() << "generateBackupfileBySrcfile error.";
            return false;
        }
        notecore::wfsyncFile(source.c_str());
        notecore::wfsyncFile(backup.c_str());
        NOTE_LOG(INFO) << "generateBackupfileBySrcfile End.////////// cost time:";
        return true;
    });
}

NOTECORE_API bool defragFile(const char* notePath, const char* bakNotePath, int32_t processFlag) {
    // The failure value is true as well, so the caller gets true on every path, even when a
    // removal failed or an exception ended the body. What went wrong shows only in the log.
    return runExport({"defragFile", ExportLines::None}, true, [&] {
        const notecore::WallTime start = notecore::noteClock().now();
        NOTE_LOG(INFO) << "defragFile Bein.//////////";
        const std::string note = textOrEmpty(notePath), backup = textOrEmpty(bakNotePath);
        NOTE_LOG(INFO) << "sNotePath:" << note << " sBakNotePath:" << backup << " iProcessFlag:" << processFlag;
        // An empty backup path means there is no backup to clear; the .defrag leftover is still
        // handled.
        if (!backup.empty()) removeLeftover(backup, note, "remove backup file failed");
        notecore::noteClock().sleepFor(kSettleWait);
        // The leftover's name is the note path with a suffix: "/n/a.note" gives
        // "/n/a.note.defrag". An empty note path would give just ".defrag", a file in the working
        // directory, hence the test.
        if (!note.empty()) removeLeftover(note + ".defrag", note, "remove defrag file failed");
        logCostTime("defragFile End.//////////", start);
        return true;
    });
}

NOTECORE_API int32_t updateCheck(const char* filePath) {
    // The explicit std::int32_t makes the result type of runExport match the body. An exception
    // answers -1, the same as an empty path or an unknown version.
    return runExport({"updateCheck", ExportLines::None, ExportKind::Query}, std::int32_t{-1}, [&]() -> std::int32_t {
        const notecore::WallTime start = notecore::noteClock().now();
        const std::string path = textOrEmpty(filePath);
        NOTE_LOG(INFO) << "filePath:" << path;
        // Collects the answer first, so that the cost line below is written for every code,
        // including the one for an empty path.
        const std::int32_t code = [&]() -> std::int32_t {
            if (path.empty()) {
                NOTE_LOG(ERROR) << "para is empty";
                return -1;
            }
            // Translates the internal answer into the codes of the export: 0 current, 1 older and
            // to be updated, -2 newer than the app, -1 for the rest. The raw answer of the last
            // case is kept in the log.
            switch (const int answer = notecore::updateCheckImpl(path)) {
            case notecore::kUpdateCheckCurrent: NOTE_LOG(INFO) << "lastest file ver.no need update"; return 0;
            case notecore::kUpdateCheckOlder: NOTE_LOG(INFO) << "old file ver.need update"; return 1;
            case notecore::kUpdateCheckNewer:
                NOTE_LOG(INFO) << "file version higher than app version, please update the lastest app version";
                return -2;
            default: NOTE_LOG(INFO) << "unknown file ver.nothing to do. return code:" << answer; return -1;
            }
        }();
        logCostTime("updateCheck.//////////", start);
        return code;
    });
}

NOTECORE_API bool verifyFileUseful(const char* filePath) {
    // The frame writes Begin and the timed End, so the early returns below need no closing line of
    // their own.
    return runExport({"verifyFileUseful", ExportLines::BeginEndTimed, ExportKind::Query}, false, [&](ExportCall& call) -> bool {
        const auto path = call.text(filePath);
        if (!path) return false;
        NOTE_LOG(INFO) << "sFilePath:" << *path;
        // The version is read first and handed to the first check. If that check refuses the file,
        // verifyNoteFileUseful is not reached and no error line is added here.
        if (!notecore::verifyFileUsefulWithVersion(path->c_str(), notecore::readFileVersion(path->c_str())))
            return false;
        if (!notecore::verifyNoteFileUseful(path->c_str())) {
            NOTE_LOG(ERROR) << "verifyFileUseful file error";
            return false;
        }
        return true;
    });
}

NOTECORE_API bool checkIfNeedGenerateHorizontalMarkPage(const char* filePath) {
    return runExport({"checkIfNeedGenerateHorizontalMarkPage", ExportLines::None}, false, [&]() -> bool {
        NOTE_LOG(INFO) << "checkIfNeedGenerateHorizontalMarkPage Begin.//////////";
        const std::string path = textOrEmpty(filePath);
        NOTE_LOG(INFO) << "sFilePath:" << path;
        notecore::IwFileLoad load;
        // The loader has to be opened on the file before fetchFileFeature can be asked.
        if (!load.init_fileload(path)) {
            NOTE_LOG(ERROR) << "init_fileload failed";
            return false;
        }
        notecore::IwFileFeature feature;
        if (load.fetchFileFeature(feature) != 0) {
            NOTE_LOG(ERROR) << "fetchFileFeature error";
            return false;
        }
        // Only the value 1 means yes. A false answer can therefore mean either that no page is
        // needed or that the file could not be read; the error lines tell the two apart.
        return feature.HORIZONTAL_CHECK == 1;
    });
}

NOTECORE_API bool generateHorizontalMarkPage(int64_t context, const char* srcPath, const char* bakPath,
                                             IntArray pages) {
    return runExport({"generateHorizontalMarkPage", ExportLines::BeginEnd}, false, [&]() -> bool {
        const std::string path = textOrEmpty(srcPath), backup = textOrEmpty(bakPath);
        NOTE_LOG(INFO) << "srcPath:" << path << " bakPath:" << backup;
        // The shared pointer keeps the context's record alive until the body ends, even if the
        // registry drops it while the rewrite runs.
        const std::shared_ptr<notecore::IwCommon> common = notecore::lookUpContext(context, "generateHorizontalMarkPage");
        if (!common) return false;
        // The context's state for this run is set before the work starts: stop cleared, path
        // noted, page back to 1. This happens before the path is tested, so an empty path changes
        // the context too.
        notecore::clearUpgradeStop(*common);
        common->updatePath = path;
        common->processPage = 1;
        std::vector<std::int32_t> list;
        // Copies the caller's array into an owned list. A null pointer or a count of 0 or less
        // gives an empty list; items {3, 7} with count 2 give {3, 7}.
        if (pages.count > 0 && pages.items) list.assign(pages.items, pages.items + pages.count);
        notecore::IwDataFile dataFile;
        bool result = false;
        // Failures are noted in result instead of returned, so each of the three branches passes
        // through the pause below. Only an unknown context returns before it.
        if (path.empty()) {
            NOTE_LOG(ERROR) << "para is empty";
        } else if (notecore::generateHorizontalMarkPageImpl(dataFile, *common, path, backup, std::move(list)) != 0) {
            NOTE_LOG(ERROR) << "generateHorizontalMarkPage error";
        } else {
            result = true;
        }
        notecore::noteClock().sleepFor(kSettleWait);
        return result;
    });
}

}  // extern "C"
