// The file and page query exports: a file's identity, size and state, and per page its id and
// orientation, or the page that carries an id. All read only; resetFileDirtyPages and
// fetchPagenumByPageid look at the caller's context.

#include "IwProcess/IwDataProcess/iw_data_operation_file.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/inkwardenapi/file_queries.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "adapter/wfile.h"
#include "log/note_log.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/detached_task.h"
#include "morvo_iw/export_frame.h"
#include "morvo_iw/orientation_list.h"
#include "notecore/notecore.h"

#include <cerrno>
#include <cstdlib>

using notecore::argumentText;
using notecore::ExportCall;
using notecore::ExportKind;
using notecore::ExportLines;
using notecore::mallocText;
using notecore::runExport;

namespace {

// Answers single questions about a note file for a C caller, each inside a runExport frame that is
// told the log name, the log style and a default result. A body takes its path from call.text,
// where a missing one can be tested for, or from argumentText, which gives plain text to pass on.
// It then asks a notecore reader directly or loads the file into a local IwFileLoad first, so no
// loaded file is kept between calls. Texts and lists leave as malloc memory that the caller has to
// free. Failure values differ per export (null, -1, 0, 1 or 1000), so they must not be unified
// without checking the callers.
constexpr std::string_view kFirstCurrentRendererVersion = "IW_FILE_VER_20230015";

}  // namespace

extern "C" {

// With no usable path the result is still an allocated empty text, not null, and the empty id is
// logged like a real one.
NOTECORE_API char* fetchFileId(const char* filePath) {
    return runExport({"fetchFileId", ExportLines::BeginEndMarked, ExportKind::Query}, static_cast<char*>(nullptr),
                     [&](ExportCall& call) {
                         const auto path = call.text(filePath);
                         const std::string id = path ? notecore::fetchFileIdFromFile(*path) : std::string();
                         NOTE_LOG(INFO) << "fetchFileId fileID:" << id;
                         return mallocText(id);
                     });
}

// Only starts the work. The 0 returned here says nothing about the file, as the id goes out later
// as the task's reply, tied to the given port.
NOTECORE_API int32_t fetchFileIdAsync(int64_t port, const char* filePath) {
    return runExport({"fetchFileIdAsync", ExportLines::None}, std::int32_t{0}, [&] {
        // The task owns a copy: the caller may free its path as soon as this returns.
        notecore::startDetachedTask({port,
                                     [path = argumentText(filePath)]() -> notecore::HostReply {
                                         // Reuses the synchronous export, so both ways of asking
                                         // give the same id and write the same log lines.
                                         char* id = fetchFileId(path.c_str());
                                         // The id is copied into a std::string before the buffer
                                         // is freed; swapping the two steps would read freed
                                         // memory. A null id becomes an empty reply, because a
                                         // std::string must not be built from null.
                                         std::string text = id != nullptr ? id : "";
                                         std::free(id);
                                         return text;
                                     },
                                     std::string()});
        return 0;
    });
}

NOTECORE_API char* fetchFileRecognLanguage(const char* filePath) {
    return runExport({"fetchFileRecognLanguage", ExportLines::None, ExportKind::Query}, static_cast<char*>(nullptr),
                     [&](ExportCall& call) -> char* {
                         const auto path = call.text(filePath, "para sFilePath is empty");
                         // Here a missing path gives null, unlike fetchFileId, which returns an
                         // empty text for it.
                         if (!path) return nullptr;
                         return mallocText(notecore::fetchFileRecognLanguageImpl(*path));
                     });
}

// A result of -1 means that no path was given; any other value comes unchanged from
// fetchFileRecognTypeImpl.
NOTECORE_API int32_t fetchFileRecognType(const char* filePath) {
    return runExport({"fetchFileRecognType", ExportLines::None, ExportKind::Query}, std::int32_t{-1},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath, "para sFilePath is empty.");
                         return path ? notecore::fetchFileRecognTypeImpl(*path) : -1;
                     });
}

// The failure value is 1, itself a page number, so a caller can open the result directly but
// cannot tell a missing path from a file last used on page 1.
NOTECORE_API int32_t fetchFinalyOperatePage(const char* filePath) {
    return runExport({"fetchFinalyOperatePage", ExportLines::BeginEndMarked}, std::int32_t{1},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath);
                         if (!path) {
                             // skipEnd leaves out the closing log line, so a call that stopped
                             // early shows a beginning without an end.
                             call.skipEnd();
                             return 1;
                         }
                         NOTE_LOG(INFO) << "sNotePath:" << *path;
                         const std::int32_t page = notecore::fetchFinalyOperatePageImpl(*path);
                         NOTE_LOG(INFO) << "Finaly operate page:" << page;
                         return page;
                     });
}

// The page number is handed on unchecked, so its valid range is up to fetchPageIdImpl. A missing
// path gives an allocated empty text.
NOTECORE_API char* fetchPageId(const char* filePath, int32_t page) {
    return runExport({"fetchPageId", ExportLines::BeginEndMarked, ExportKind::Query}, static_cast<char*>(nullptr),
                     [&](ExportCall& call) {
                         const auto path = call.text(filePath);
                         return mallocText(path ? notecore::fetchPageIdImpl(*path, page) : std::string());
                     });
}

// Goes from the file to its feature record, from there to the normalised machine name, and from
// the name to the numeric type. A failed load and a failed feature read both return -1; the log
// tells which one it was.
NOTECORE_API int32_t getFileCreateDevice(const char* filePath) {
    return runExport({"getFileCreateDevice", ExportLines::None}, std::int32_t{-1}, [&]() -> std::int32_t {
        notecore::IwFileLoad load;
        if (!load.init_fileload(argumentText(filePath))) {
            NOTE_LOG(ERROR) << "init_fileload fail";
            return -1;
        }
        notecore::IwFileFeature feature;
        // The two calls report in opposite ways: init_fileload returns false on failure, while
        // fetchFileFeature returns 0 on success. Mixing them up would turn the test round.
        if (load.fetchFileFeature(feature) != 0) {
            NOTE_LOG(ERROR) << "fetchFileFeature fail";
            return -1;
        }
        return notecore::machineTypeFromName(feature.normaliseMachineType());
    });
}

// Returns the same version text that loadNotePageOrientationForPC compares with
// kFirstCurrentRendererVersion, here as a malloc copy.
NOTECORE_API char* getNoteVersion(const char* filePath) {
    return runExport({"getNoteVersion", ExportLines::None, ExportKind::Query}, static_cast<char*>(nullptr),
                     [&] { return mallocText(notecore::readFileTypeAndVersion(filePath)); });
}

// The log lines carry the name without the host_ prefix, so search the log for
// fetchTotalPageNumOfNote. A result of -1 means no path, which keeps it apart from a count of 0.
NOTECORE_API int32_t host_fetchTotalPageNumOfNote(const char* filePath) {
    return runExport({"fetchTotalPageNumOfNote", ExportLines::BeginEndMarked, ExportKind::Query}, std::int32_t{-1},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath);
                         if (!path) {
                             call.skipEnd();
                             return -1;
                         }
                         NOTE_LOG(INFO) << "sNotePath:" << *path;
                         const std::int32_t pages = notecore::fetchTotalPageNumOfNoteImpl(*path);
                         NOTE_LOG(INFO) << "Total Page:" << pages;
                         return pages;
                     });
}

// The array is returned by value, but its items are a separate malloc block that passes to the
// caller. A missing path gives null items and a count of 0.
NOTECORE_API IntArray fetchPagesOfMark(const char* filePath) {
    return runExport({"fetchPagesOfMark", ExportLines::BeginEnd}, IntArray{nullptr, 0}, [&](ExportCall& call) {
        IntArray result{nullptr, 0};
        const auto path = call.text(filePath);
        if (!path) {
            call.skipEnd();
            return result;
        }
        NOTE_LOG(INFO) << "fetchPagesOfMark:" << *path;
        const std::vector<std::int32_t> pages = notecore::fetchPagesOfMarkImpl(*path);
        result.items = notecore::mallocItems<std::int32_t>(pages, [](std::int32_t& item, std::int32_t page) { item = page; });
        // The count follows the pointer and not the vector, so null items can never come with a
        // count above 0 and a caller may loop over count without testing items.
        result.count = result.items != nullptr ? static_cast<std::int32_t>(pages.size()) : 0;
        return result;
    });
}

// Reads the number from the file itself and touches no context. A missing path or a failed load
// also gives 0, so only the log separates those cases from a file that reports 0.
NOTECORE_API int32_t fetchFileDirtyPages(const char* filePath) {
    return runExport({"fetchFileDirtyPages", ExportLines::BeginEndTimed}, std::int32_t{0},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath, "para is empty");
                         if (!path) {
                             call.skipEnd();
                             return 0;
                         }
                         NOTE_LOG(INFO) << "sFilePath:" << *path;
                         notecore::IwFileLoad load;
                         if (!load.init_fileload(*path)) {
                             NOTE_LOG(ERROR) << "init_fileload failed";
                             call.skipEnd();
                             return 0;
                         }
                         const std::int32_t dirtyPages = load.fetchDirtyPages();
                         NOTE_LOG(INFO) << "dirtyPages:" << dirtyPages;
                         return dirtyPages;
                     });
}

// Despite its name this sets nothing to zero and writes nothing to the file: it overwrites the
// context's dirtyPages with the number read from the file.
NOTECORE_API void resetFileDirtyPages(const char* filePath, int64_t context) {
    runExport({"resetFileDirtyPages", ExportLines::BeginEndMarked}, [&](ExportCall& call) {
        const auto path = call.text(filePath);
        if (!path) {
            call.skipEnd();
            return;
        }
        NOTE_LOG(INFO) << "sFilePath:" << *path;
        notecore::IwFileLoad load;
        if (!load.init_fileload(*path)) {
            NOTE_LOG(ERROR) << "init_fileload failed.";
            call.skipEnd();
            return;
        }
        // The context is looked up only after the file has loaded, so a bad path leaves its
        // dirtyPages as they were. Holding the shared_ptr keeps the context alive until the
        // assignment and the log line are done.
        const std::shared_ptr<notecore::IwCommon> common = notecore::lookUpContext(context, "resetFileDirtyPages");
        if (!common) {
            call.skipEnd();
            return;
        }
        common->dirtyPages = load.fetchDirtyPages();
        NOTE_LOG(INFO) << "dirtyPages:" << common->dirtyPages;
    });
}

// Passes on what fetchPageOrientationImpl reports, with -1 for a missing path.
// loadNotePageOrientationForPC treats that same -1 as a failure and replaces it.
NOTECORE_API int32_t fetchPageOrientation(const char* filePath, int32_t page) {
    return runExport({"fetchPageOrientation", ExportLines::BeginEnd}, std::int32_t{-1},
                     [&](ExportCall& call) -> std::int32_t {
                         const auto path = call.text(filePath);
                         if (!path) return -1;
                         NOTE_LOG(INFO) << "sFilePath:" << *path << " iPage:" << page;
                         const std::int32_t orientation = notecore::fetchPageOrientationImpl(*path, page);
                         NOTE_LOG(INFO) << "PageOrientation:" << orientation;
                         return orientation;
                     });
}

// PageOriInfoList starts with the count and then the pointer, the reverse of IntArray, which
// matters for the brace initialisers here.
NOTECORE_API PageOriInfoList fetchPagesOrientation(const char* filePath, IntArray pages) {
    return runExport({"fetchPagesOrientation", ExportLines::BeginEndTimed}, PageOriInfoList{0, nullptr},
                     [&](ExportCall& call) {
                         const auto path = call.text(filePath);
                         if (!path) return PageOriInfoList{0, nullptr};
                         NOTE_LOG(INFO) << "sFilePath:" << *path;
                         // Mode 0 asks only whether the file exists. errno has to be read straight
                         // after the failed call, since a later library call could overwrite it.
                         if (notecore::wfileAccess(path->c_str(), 0) != 0) {
                             notecore::logMissingNote(errno);
                             return PageOriInfoList{0, nullptr};
                         }
                         return notecore::pageOrientationList(*path, notecore::callerNumbers(pages.items, pages.count));
                     });
}

// Always answers with a drawable orientation: a failed load, an older file and an unreadable page
// all give 1000, the portrait value.
NOTECORE_API int32_t loadNotePageOrientationForPC(const char* filePath, int32_t page) {
    return runExport({"loadNotePageOrientationForPC", ExportLines::None}, std::int32_t{1000},
                     [&]() -> std::int32_t {
                         const std::string path = argumentText(filePath);
                         notecore::IwFileLoad load;
                         if (!load.init_fileload(path)) {
                             NOTE_LOG(ERROR) << "IwFileLoad init_fileload failed";
                             return 1000;
                         }
                         // The version test below compares text character by character, which
                         // matches numeric order only while the prefix and the number of digits
                         // stay the same. A text ending in 20220001 sorts before 20230015 and
                         // keeps 1000, while one ending in 20230015 itself passes and has its page
                         // read.
                         std::int32_t orientation = 1000;
                         // Older files are drawn portrait whatever their pages store.
                         if (notecore::readFileTypeAndVersion(path.c_str()) >= kFirstCurrentRendererVersion) {
                             orientation = notecore::fetchPageOrientationImpl(path, page);
                             // fetchPageOrientationImpl reports failure as -1; without this line
                             // that value would reach a caller that expects an orientation.
                             if (orientation == -1) orientation = 1000;
                         }
                         NOTE_LOG(INFO) << "page orientation:" << orientation;
                         return orientation;
                     });
}

// Finds the page that carries the id and returns 0 when it cannot look. pageHint is the page
// number the caller believes in, and it goes to the loader along with the id.
NOTECORE_API int32_t fetchPagenumByPageid(const char* filePath, const char* pageId, int32_t pageHint,
                                          int64_t context) {
    return runExport({"fetchPagenumByPageid", ExportLines::BeginEndMarked}, std::int32_t{0},
                     [&](ExportCall& call) -> std::int32_t {
                         const std::string path = argumentText(filePath);
                         const std::string id = argumentText(pageId);
                         NOTE_LOG(INFO) << "filepath:" << path << " sPageid:" << id << " iPageNum:" << pageHint;
                         // The context only has to exist; nothing is read from it. The test comes
                         // before the load, so an unknown context costs no file access.
                         if (!notecore::lookUpContext(context, "fetchPagenumByPageid")) return 0;
                         notecore::IwFileLoad load;
                         if (!load.init_fileload(path)) {
                             NOTE_LOG(ERROR) << "init_fileload error";
                             call.skipEnd();
                             return 0;
                         }
                         const std::int32_t page = load.fetchPagenumByPageidImpl(path, id, pageHint);
                         NOTE_LOG(INFO) << "iPageNum:" << page;
                         return page;
                     });
}

// Null covers both a file that fails to load and one without highlight data; the two error lines
// in the log tell them apart.
NOTECORE_API char* loadHighlightinfo(const char* filePath) {
    return runExport({"loadHighlightinfo", ExportLines::None}, static_cast<char*>(nullptr), [&]() -> char* {
        const std::string path = argumentText(filePath);
        NOTE_LOG(INFO) << "sFilePath:" << path;
        char* result = nullptr;
        notecore::IwFileLoad load;
        if (!load.init_fileload(path)) {
            NOTE_LOG(ERROR) << "init_fileload error.";
        } else {
            std::string text;
            // The loader fills text through a reference, and only whether it is still empty
            // afterwards decides between null and a malloc copy.
            load.loadHighlightinfoImpl(text, path);
            if (text.empty())
                NOTE_LOG(ERROR) << "fetchHighLightInfo empty";
            else
                result = mallocText(text);
        }
        // Written by hand because ExportLines::None is chosen above. Failures flow through here
        // too, so keep the single return if this line is to close those calls as well.
        NOTE_LOG(INFO) << "loadHighlightinfo End.//////////";
        return result;
    });
}

}  // extern "C"
