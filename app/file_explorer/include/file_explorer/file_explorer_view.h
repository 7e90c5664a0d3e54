#pragma once
// The file browser's view over its container controller. Until the browser is built it shows
// the current path, the folder's entries and, in move mode, what is being moved.

#include "file_explorer/file_container_controller.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;

namespace iw::file_explorer {

class FileExplorerView final : public QWidget {
    Q_OBJECT
public:
    explicit FileExplorerView(FileContainerController* controller, QWidget* parent = nullptr);

    QString shownPath() const;
    QListWidget* entries() const { return entries_; }

private:
    void render();

    QPointer<FileContainerController> controller_;
    QLabel* path_;
    QLabel* mode_;
    QListWidget* entries_;
};

}  // namespace iw::file_explorer
