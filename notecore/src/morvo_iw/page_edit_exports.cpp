// The exports that copy, move and delete pages of a note, and take pages over from another
// note. Each runs one worker and, on success, flushes the edited file to disk.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"
#include "adapter/wfile_identity.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <string>
#include <vector>

using notecore::ExportCall;
using notecore::ExportLines;
using notecore::runExport;

namespace {

// Null becomes empty text because streaming a null char pointer is undefined, and the exports log
// their arguments before checking them.
const char* printable(const char* text) { return text ? text : ""; }

// Both texts name one file: the same text, or the same device and inode.
bool namesOneFile(const std::string& first, const std::string& second) {
    // The text comparison comes first, so equal paths need no file lookup; the second test catches
    // two spellings of one file, such as /a/n and /a/./n.
    return first == second || notecore::wfileIsSameFile(first.c_str(), second.c_str());
}

}  // namespace

extern "C" {

// Works within one note only: both paths must be present and name one file before the note is
// opened for editing. The page numbers go to the worker as given, and any result but 0 from it
// becomes false.
NOTECORE_API bool copyNotePage(const char* srcNotePath, int32_t iPage, const char* destNotePath, int32_t idestPage) {
    return runExport({"copyNotePage", ExportLines::BeginEndMarked}, false, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "srcNotePath:" << printable(srcNotePath) << " iPage:" << iPage
                       << " destNotePath:" << printable(destNotePath) << " idestPage:" << idestPage;
        const auto source = call.text(srcNotePath);
        if (!source) return false;
        const auto destination = call.text(destNotePath);
        if (!destination) return false;
        if (!namesOneFile(*source, *destination)) {
            NOTE_LOG(ERROR) << "destNotePath is not srcNotePath, a page is copied within one note";
            return false;
        }
        notecore::IwFileAdd add;
        if (!add.init_fileadd(*source)) {
            NOTE_LOG(ERROR) << "file init error";
            return false;
        }
        if (add.copyNotePageImpl(*source, iPage, idestPage) != 0) {
            NOTE_LOG(ERROR) << "copyNotePage error";
            return false;
        }
        // Both paths name the same file, so one flush covers the edit. It stands after the
        // worker's result, so a failed copy returns without flushing.
        notecore::wfsyncFile(source->c_str());
        return true;
    });
}

// Needs no IwFileAdd object: movePageImpl takes the path and both page numbers itself, and only a
// 0 from it leads on to the flush and to true.
NOTECORE_API bool movePage(const char* path, int32_t srcPage, int32_t destPage) {
    return runExport({"movePage", ExportLines::BeginEndMarked}, false, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "path:" << printable(path) << " srcPage:" << srcPage << " destPage:" << destPage;
        const auto note = call.text(path);
        if (!note) return false;
        if (notecore::movePageImpl(*note, srcPage, destPage) != 0) {
            NOTE_LOG(INFO) << "movePage error.";
            return false;
        }
        notecore::wfsyncFile(note->c_str());
        return true;
    });
}

NOTECORE_API bool removePage(const char* path, int32_t page) {
    return runExport({"removePage", ExportLines::BeginEndMarked}, false, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "path:" << printable(path) << " page:" << page;
        const auto note = call.text(path);
        if (!note) return false;
        // A deletion counts one save, as it does through the application's context.
        std::uint8_t dirtyFlag = 1;
        notecore::IwFileLoad load;
        // A note that fails to load counts 0 dirty pages and the deletion is still tried, so the
        // result of deletePageImpl alone decides between true and false. With 3 dirty pages the
        // worker gets the pair {1, 3}.
        std::int32_t dirtyPages = load.init_fileload(*note) ? load.fetchDirtyPages() : 0;
        if (notecore::deletePageImpl(notecore::DirtyPair{dirtyFlag, dirtyPages}, *note, page) != 0) {
            NOTE_LOG(ERROR) << "removePage error";
            return false;
        }
        notecore::wfsyncFile(note->c_str());
        return true;
    });
}

// The checks run in the order context, source, destination, operation, pages, and the first that
// fails returns false before add is opened on the source. Operation 0 copies and 1 moves.
NOTECORE_API bool operateNotePagesCrossFile(const char* srcPath, IntArray pages, const char* destPath,
                                            int32_t destPage, const char* firstText, const char* secondText,
                                            int32_t operation, int64_t context) {
    return runExport({"operateNotePagesCrossFile", ExportLines::BeginEndMarked}, false, [&](ExportCall& call) {
        NOTE_LOG(INFO) << "srcPath:" << printable(srcPath) << " destPath:" << printable(destPath)
                       << " destPage:" << destPage << " operation:" << operation << " texts:" << printable(firstText)
                       << "," << printable(secondText);
        // The lookup is a gate only: nothing found through the context is used further on.
        if (!notecore::lookUpContext(context, "operateNotePagesCrossFile")) return false;
        const auto source = call.text(srcPath);
        if (!source) return false;
        const auto destination = call.text(destPath);
        if (!destination) return false;
        if (operation != 0 && operation != 1) {
            NOTE_LOG(ERROR) << "unknown operation:" << operation;
            return false;
        }
        if (pages.count <= 0 || !pages.items) {
            NOTE_LOG(ERROR) << "iPages empty";
            return false;
        }
        // Count and pointer must be checked before this line, because the vector reads count ints
        // from the pointer and a negative count or a null would make the range invalid. The worker
        // gets this copy, not the caller's array.
        const std::vector<int> pageList(pages.items, pages.items + pages.count);
        notecore::IwFileAdd add;
        if (!add.init_fileadd(*source)) {
            NOTE_LOG(ERROR) << "file init error";
            return false;
        }
        // A copy gets new page ids; a move keeps them, its source pages are deleted afterwards.
        const bool renewIds = operation == 0;
        if (add.operateNotePagesCrossFileImpl(*source, pageList, *destination, destPage, renewIds) != 0) {
            NOTE_LOG(ERROR) << "operateNotePagesCrossFile error";
            return false;
        }
        // The destination receives the pages in both operations, and it is the file this export
        // flushes.
        notecore::wfsyncFile(destination->c_str());
        return true;
    });
}

}  // extern "C"
