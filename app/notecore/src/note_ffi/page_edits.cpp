// The page edits of a note file: copy, move, remove, back up, write back, cross-note transfer.

#include "c_int_array.h"
#include "ffi_call.h"
#include "note_ffi/note_ffi.h"

namespace iw::note_ffi {

// Copies one page between two notes named by path, with both page numbers passed on as given. The
// library's yes or no is the result.
bool copyNotePage(const QString& sourcePath, int sourcePage, const QString& destinationPath, int destinationPage) {
    NoteFFIBindings& library = bindings();
    // Runs before the library is asked to copy, as in operateNotePagesCrossFile; the other edits
    // here make no such call.
    library.requireContext();
    // The utf8 results live until the end of the full statement, so the constData pointers hold
    // for the whole library call. A pointer stored in a variable first would dangle by then.
    return library.copyNotePage(utf8(sourcePath).constData(), sourcePage, utf8(destinationPath).constData(),
                                destinationPage);
}

bool movePage(const QString& path, int fromPage, int toPage) {
    return bindings().movePage(utf8(path).constData(), fromPage, toPage);
}

bool removePage(const QString& path, int page) { return bindings().removePage(utf8(path).constData(), page); }

bool noteBackup(const QString& sourcePath, const QString& backupPath) {
    return bindings().generateBackupfileBySrcfile(utf8(sourcePath).constData(), utf8(backupPath).constData());
}

bool syncFile(const QString& sourcePath, const QString& destinationPath) {
    return bindings().syncFile(utf8(sourcePath).constData(), utf8(destinationPath).constData());
}

void resetFileDirtyPages(const QString& path) { bindings().resetFileDirtyPages(utf8(path).constData()); }

bool operateNotePagesCrossFile(const QString& sourcePath, const QList<int>& sourcePages,
                               const QString& destinationPath, int destinationPage, const QString& firstText,
                               const QString& secondText, int operation) {
    NoteFFIBindings& library = bindings();
    library.requireContext();
    // A named local that lives until the function returns, so whatever record() refers to is still
    // there while the library works.
    const CIntArray pages(sourcePages);
    // An empty page list is passed on like any other.
    return library.operateNotePagesCrossFile(utf8(sourcePath).constData(), pages.record(),
                                             utf8(destinationPath).constData(), destinationPage,
                                             utf8(firstText).constData(), utf8(secondText).constData(), operation);
}

}  // namespace iw::note_ffi
