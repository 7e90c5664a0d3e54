#pragma once
// The shell's file opener: the file browser's openFile, completing when the page it shows
// closes (at once for a file handed to the system).

#include "ui/home/home_neighbours.h"

#include <memory>

namespace iw::shell {

class FileBrowserOpener final : public FileOpener {
public:
    QCoro::Task<> openFile(QString path, std::optional<int> pageNum) override;
};

// The process's one.
std::shared_ptr<FileOpener> standardFileOpener();

}  // namespace iw::shell
