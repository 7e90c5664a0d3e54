/*
 * Turns page edits given by path into calls on the change part of a short-lived data-file handle.
 * Every worker passes its edit as a lambda to one helper, and the edit's code goes back to the
 * caller unchanged.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// The handle lives until edit returns, so an edit must not keep the reference it is given. When
// binding fails the edit is not run.
template <typename Edit>
std::int32_t onDataFile(const std::string& path, Edit edit) {
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    return edit(dataFile.fileChange());
}

}  // namespace

std::int32_t deletePageImpl(IwCommon& context, std::string path, int page) {
    return deletePageImpl(DirtyPair{context.dirtyFlag, context.dirtyPages}, std::move(path), page);
}

std::int32_t deletePageImpl(DirtyPair dirty, std::string path, int page) {
    return onDataFile(path, [&](IwFileChange& change) { return change.deletePage(dirty, page); });
}

std::int32_t deletePagesImpl(IwCommon& context, std::string path, const std::vector<int>& pages) {
    return onDataFile(path, [&](IwFileChange& change) {
        return change.deletePages(DirtyPair{context.dirtyFlag, context.dirtyPages}, pages);
    });
}

std::int32_t movePageImpl(std::string path, int src, int dest) {
    return onDataFile(path, [&](IwFileChange& change) { return change.movePage(src, dest); });
}

}  // namespace notecore
