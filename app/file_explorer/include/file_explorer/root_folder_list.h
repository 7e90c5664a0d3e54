#pragma once
// The root-folder list beside the file browser: the logo, then one row per root folder with
// its icon and name. The row of the folder that holds the current path (by whole components)
// is highlighted; a tap makes that folder the browser's root 100 ms later.

#include "file_explorer/file_container_controller.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace iw::file_explorer {

class RootFolderList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kLogoSize = 48;

    explicit RootFolderList(FileContainerController* controller, QWidget* parent = nullptr);

    void setFolders(std::vector<FileEntity> folders);
    const std::vector<FileEntity>& folders() const { return folders_; }
    // The index of the highlighted row, or -1.
    int highlightedRow() const;
    QWidget* row(int index) const;

private:
    void rebuildRows();
    void markHighlight();

    QPointer<FileContainerController> controller_;
    std::vector<FileEntity> folders_;
    QVBoxLayout* rows_;
    std::vector<QWidget*> rowWidgets_;
};

}  // namespace iw::file_explorer
