// The upgrade exports: the note and mark dispatchers on the caller's thread, and the note
// upgrade on a detached thread that posts its one truth value to the host.

#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_dispatch.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/detached_task.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <memory>
#include <string>

using notecore::ExportLines;
using notecore::runExport;

namespace {

std::string textOrEmpty(const char* text) { return text ? text : ""; }

bool upgradeWith(const notecore::DispatcherForm& form, const std::vector<notecore::UpgradeRow>& rows,
                 const std::shared_ptr<notecore::IwCommon>& common, std::string path, std::string bakPath) {
    if (!common) return false;
    return notecore::runUpgrade(form, rows, *common, std::move(path), std::move(bakPath));
}

}  // namespace

extern "C" {

NOTECORE_API bool updateNoteFile(const char* srcPath, const char* bakPath, int64_t context) {
    return runExport({"updateNoteFile", ExportLines::None}, false, [&] {
        return upgradeWith(notecore::noteDispatcherForm(), notecore::noteUpgradeRows(),
                           notecore::lookUpContext(context, "updateNoteFile"), textOrEmpty(srcPath),
                           textOrEmpty(bakPath));
    });
}

NOTECORE_API bool updateMarkFile(const char* srcPath, const char* bakPath, int64_t context) {
    return runExport({"updateMarkFile", ExportLines::None}, false, [&] {
        return upgradeWith(notecore::markDispatcherForm(), notecore::markUpgradeRows(),
                           notecore::lookUpContext(context, "updateMarkFile"), textOrEmpty(srcPath),
                           textOrEmpty(bakPath));
    });
}

// The task owns copies of both paths and a share of the context, so the caller may free its
// buffers, and even the context, as soon as this returns.
NOTECORE_API int32_t updateNoteFileAsync(int64_t port, const char* srcPath, const char* bakPath, int64_t context) {
    return runExport({"updateNoteFileAsync", ExportLines::None}, std::int32_t{0}, [&] {
        notecore::startDetachedTask({
            .port = port,
            .work = [common = notecore::lookUpContext(context, "updateNoteFileAsync"), path = textOrEmpty(srcPath),
                     backup = textOrEmpty(bakPath)]() -> notecore::HostReply {
                return upgradeWith(notecore::noteDispatcherForm(), notecore::noteUpgradeRows(), common, path, backup);
            },
            .failureReply = false,
        });
        return std::int32_t{0};
    });
}

}  // extern "C"
