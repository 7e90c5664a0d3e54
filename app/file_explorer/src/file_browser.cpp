/*
 * Supplies the explorer's starting folders and shows a path in the system's file manager.
 */
#include "file_explorer/file_browser.h"

#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"

#include "core/iw_error.h"
#include "file_opener/file_manager_reveal.h"

namespace iw::file_explorer {

QCoro::Task<QString> getRootPath() { co_return util::getLocalPath(); }

// Joins each standard subdirectory name to the root path and keeps their order. The disk is not
// asked, so an entry may name a folder that does not exist yet.
QCoro::Task<std::vector<FileEntity>> initRootList() {
    QCoro::Task<QString> asked = getRootPath();
    const QString root = co_await std::move(asked);
    std::vector<FileEntity> folders;
    for (const QString& name : standardSubdirectories()) {
        const QString path = removeWindowsPrefix(platformPathRules().join(root, name));
        // No path names a cloud entry (isCloudPath), so the roots are local folders.
        folders.push_back(SDirectory::fromPath(path));
    }
    co_return folders;
}

QCoro::Task<> openFilePath(QString path) {
    QCoro::Task<bool> showing = file_opener::revealFile(path);
    // A false result becomes an exception, so the caller needs no return value to check.
    if (!co_await std::move(showing)) throw IwError(QStringLiteral("no file manager shows ") + path);
}

}  // namespace iw::file_explorer
