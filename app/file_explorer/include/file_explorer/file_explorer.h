#pragma once
// The file tab: FileExplorer shows FileExplorerWidget for the tab's controller, which the shell
// owns. The widget stacks the header (import, search and new-folder buttons; a divider; the
// breadcrumbs with the sort menu and the layout buttons), the folder's content (FileContainer
// over the selectable file viewer, the logo while there is no folder) and, in the
// target-folder mode, the confirm bar over the header's buttons.

#include "file_explorer/file_container_controller.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;

namespace iw::ui {
struct PopupMenuProItem;
}
class QPushButton;
class QToolButton;

namespace iw::file_explorer {

class AdaptableButton;
class DropPopupButton;
class FileContainer;
class PathCrumb;

class FileExplorerWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPopupHeight = 32;
    static constexpr int kActionMargin = 8;
    static constexpr int kConfirmBarHeight = 56;
    // The new folder's name, in UTF-8 bytes.
    static constexpr int kNameBytes = 150;

    explicit FileExplorerWidget(FileContainerController* controller, QWidget* parent = nullptr);

    // The new-folder dialog; completes when it closes.
    QCoro::Task<> createFolderDialog();

    PathCrumb* crumbs() const { return crumbs_; }
    FileContainer* container() const { return container_; }
    DropPopupButton* sortButton() const { return sortButton_; }
    QToolButton* gridButton() const { return gridButton_; }
    QToolButton* listButton() const { return listButton_; }
    AdaptableButton* importButton() const { return importButton_; }
    AdaptableButton* searchButton() const { return searchButton_; }
    AdaptableButton* newFolderButton() const { return newFolderButton_; }
    // The confirm bar (hidden outside the target-folder mode) and its buttons.
    QWidget* confirmBar() const { return confirmBar_; }
    QPushButton* confirmButton() const { return confirmButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* appBar();
    QWidget* alignButtons();
    QList<ui::PopupMenuProItem> sortItems();
    QWidget* buildConfirmBar();
    void showSort();
    void showAlign();
    void showPath();
    void showMoveMode();
    void createFold(const QString& name);

    QPointer<FileContainerController> controller_;
    QWidget* appBar_ = nullptr;
    PathCrumb* crumbs_ = nullptr;
    FileContainer* container_ = nullptr;
    DropPopupButton* sortButton_ = nullptr;
    QToolButton* gridButton_ = nullptr;
    QToolButton* listButton_ = nullptr;
    AdaptableButton* importButton_ = nullptr;
    AdaptableButton* searchButton_ = nullptr;
    AdaptableButton* newFolderButton_ = nullptr;
    QWidget* confirmBar_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

class FileExplorer final : public QWidget {
    Q_OBJECT
public:
    explicit FileExplorer(FileContainerController* controller, QWidget* parent = nullptr);
    FileExplorerWidget* widget() const { return widget_; }

private:
    FileExplorerWidget* widget_;
};

}  // namespace iw::file_explorer
