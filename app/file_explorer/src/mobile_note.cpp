/*
 * Opens a file given relative to the sync root: the path is joined to the root, refused if it
 * lands outside, and otherwise passed to the stored opener, whose completion open() does not wait
 * for.
 */
#include "file_explorer/mobile_note.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_entity.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/path_rules.h"

namespace iw::file_explorer {
namespace {

// Keeps the opener (and what it captured) alive in the frame until the open completes.
QCoro::Task<> openHolding(OpenFile openFile, QString path, int page) {
    QCoro::Task<> opened = openFile(path, page);
    co_await std::move(opened);
}

}  // namespace

QCoro::Task<> MobileNote::open(const QString& relativePath, int page) {
    // Copied before the first co_await: the member and the referenced string may be gone once the
    // coroutine resumes.
    const OpenFile openFile = openFile_;
    const QString relative = relativePath;
    QCoro::Task<QString> rooted = getRootPath();
    const QString root = co_await std::move(rooted);
    const FileEntity entity = SFile::fromPath(platformPathRules().join(root, relative));
    // Tested after joining, because a relative path with ".." parts can lead out of the root.
    if (!platformPathRules().isInside(entity.path(), root)) {
        ALog(QStringLiteral("open refused outside the sync folder ") + relative, ALogMode::warning);
        co_return;
    }
    startDetached(openHolding(openFile, entity.path(), page));
}

void MobileNote::cancelBeforeOpen() {}

}  // namespace iw::file_explorer
