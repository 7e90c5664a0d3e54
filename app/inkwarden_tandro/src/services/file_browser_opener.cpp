/*
 * Turns the path into the file browser's own file type and awaits the opening, so the caller
 * resumes when that task ends.
 */
#include "services/file_browser_opener.h"

#include "file_explorer/note_open_impl.h"

namespace iw::shell {

QCoro::Task<> FileBrowserOpener::openFile(QString path, std::optional<int> pageNum) {
    QCoro::Task<> opened = file_explorer::openFile(file_explorer::SFile::fromPath(path), pageNum);
    co_await std::move(opened);
}

std::shared_ptr<FileOpener> standardFileOpener() {
    static const auto opener = std::make_shared<FileBrowserOpener>();
    return opener;
}

}  // namespace iw::shell
