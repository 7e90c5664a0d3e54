#include "file_explorer/mobile_note.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_entity.h"
#include "lib_base/sync_directory/path_rules.h"

namespace iw::file_explorer {

QCoro::Task<> MobileNote::open(const QString& relativePath, int page) {
    const std::shared_ptr<int> generation = generation_;
    const int mine = ++*generation;
    const OpenFile openFile = openFile_;
    const QString relative = relativePath;
    QCoro::Task<QString> rooted = getRootPath();
    const QString root = co_await std::move(rooted);
    if (*generation != mine) co_return;
    const FileEntity entity = SFile::fromPath(platformPathRules().join(root, relative));
    QCoro::Task<> opened = openFile(entity.path(), page);
    co_await std::move(opened);
}

void MobileNote::cancelBeforeOpen() { ++*generation_; }

}  // namespace iw::file_explorer
