/*
 * Each row pairs a function that writes the starting notes into a folder with one that performs
 * the edit there and reports success as a bool. A caller runs setUp and then run on the same
 * folder, and afterwards looks at the file named by edited. Workers that return a status code
 * count as successful at 0. The starting notes come from writeNote, whose cache of built bytes is
 * shared by the rows.
 */
#pragma once
// The in-place edits of a note, each with the notes it starts from: the table that the write-point
// and kill tests run over.

#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"
#include "page_edit_notes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace notecore::test {

struct Edit {
    const char* name;
    std::function<void(const std::string& folder)> setUp;  // writes the notes it edits
    std::function<bool(const std::string& folder)> run;
    // Path relative to the folder of the file that the edit changes or creates; a row whose result
    // lands elsewhere overrides it, as "new/made.note" does.
    std::string edited = "edit.note";
};

// Notes of editNotePlan by page count, built once: every run of an edit starts from one.
inline void writeNote(const std::string& path, int pageCount) {
    // The static of an inline function is one object for the whole program, so test files that
    // include this header share the built notes.
    static std::map<int, std::string> built;
    auto found = built.find(pageCount);
    if (found == built.end())
        found = built.emplace(pageCount, iw::test::buildPagedNote(editNotePlan(pageCount)).file.bytes()).first;
    // The cached bytes are written out afresh on each call, so an edit changes the file on disk
    // and never the cached note.
    iw::test::writeFileBytes(path, found->second);
}

inline std::vector<Edit> edits() {
    const auto editNote = [](const std::string& folder) { writeNote(folder + "/edit.note", 5); };
    // The source needs five pages because crossCopy asks for 2 and 5; the two-page edit.note is
    // the destination of one row and stays a bystander in the other.
    const auto withSource = [](const std::string& folder) {
        writeNote(folder + "/edit.note", 2);
        writeNote(folder + "/source.note", 5);
    };
    // init_fileadd has to succeed first: && stops there, so a failed initialisation makes the run
    // false without a copy being tried.
    const auto crossCopy = [](const std::string& folder, const std::string& destination) {
        IwFileAdd add;
        return add.init_fileadd(folder + "/source.note") &&
               add.operateNotePagesCrossFileImpl(folder + "/source.note", {2, 5}, folder + "/" + destination, 1,
                                                 true) == 0;
    };
    return {
        {"changeLayer", editNote,
         [](const std::string& folder) {
             // One byte per pixel; the cast comes before the multiplication so that the product is
             // computed as size_t.
             const std::string pixels(std::size_t(iw::test::kPagedNoteWidth) * iw::test::kPagedNoteHeight, char(0x40));
             return saveNotePageLayer(folder + "/edit.note", 2, "MAINLAYER",
                                      reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size());
         }},
        {"saveNotePath", editNote,
         [](const std::string& folder) {
             std::uint8_t flag = 1;
             std::int32_t pages = 7;
             return saveNotePath(folder + "/edit.note", 3, readPage(folder + "/edit.note", 3).m_trails,
                                 DirtyPair{flag, pages}, false);
         }},
        {"copy", editNote,
         [](const std::string& folder) {
             IwFileAdd add;
             return add.init_fileadd(folder + "/edit.note") && add.copyNotePageImpl(folder + "/edit.note", 2, 4) == 0;
         }},
        {"cross-file copy", withSource, [=](const std::string& folder) { return crossCopy(folder, "edit.note"); }},
        {"cross-file copy into a new note", withSource,
         [=](const std::string& folder) { return crossCopy(folder, "new/made.note"); }, "new/made.note"},
        {"delete", editNote,
         [](const std::string& folder) {
             IwCommon context;
             context.dirtyFlag = 1;
             return deletePageImpl(context, folder + "/edit.note", 3) == 0;
         }},
        {"delete the only page", [](const std::string& folder) { writeNote(folder + "/edit.note", 1); },
         [](const std::string& folder) {
             // Page 1 is the whole note here, and the edit must still end with status 0, like the
             // removal of a middle page.
             IwCommon context;
             return deletePageImpl(context, folder + "/edit.note", 1) == 0;
         }},
        {"deletePages", editNote,
         [](const std::string& folder) {
             IwCommon context;
             context.dirtyFlag = 1;
             return deletePagesImpl(context, folder + "/edit.note", {2, 4}) == 0;
         }},
        {"move", editNote,
         [](const std::string& folder) { return movePageImpl(folder + "/edit.note", 5, 2) == 0; }},
    };
}

}  // namespace notecore::test
