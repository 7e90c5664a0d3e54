#pragma once
// SelectableFileViewer: the body of the file tab: the entries of the current folder as a list
// (with its header) or a grid, built as they scroll into view. Items are selected with the
// mouse (plain, Ctrl toggles, Shift takes the range from the item clicked last) and the keys
// of FileShortcuts; a double click opens; a right click opens the menu of the selection
// (share, rename, move, copy, show in the file manager, delete). Entries are dragged onto
// folders (a held drag opens an unselected folder after 2 s) and files dropped from outside
// are copied in. Every operation is the controller's; the viewer holds only the selection,
// which a new listing clears. In the target-folder mode files take no clicks and nothing is
// dragged. UI thread only.

#include "file_explorer/file_container_controller.h"
#include "file_explorer/file_shortcuts.h"
#include "file_explorer/selectable.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace iw::ui {
class MessageDialog;
}

namespace iw::file_explorer {

class LazyEntryView;

// One entry of the context menu.
struct ViewerMenuEntry {
    QString label;  // localisation key
    QString icon;   // resource path
    std::function<void()> onChoose;
    bool danger = false;  // drawn in the error colour
};

class SelectableFileViewer : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kSelectedColor = QColor::fromRgba(0xFFA4D0E6);
    static constexpr int kCornerRadius = 7;
    // The name and its kept extension never exceed this many UTF-8 bytes.
    static constexpr int kNameBytes = 150;

    // The controller is borrowed; it belongs to the file tab's owner.
    SelectableFileViewer(std::vector<FileEntity> files, FileContainerController* controller, QWidget* parent = nullptr);

    // A new listing of the folder: the selection starts afresh (the anchor and edit mode stay).
    void setFiles(std::vector<FileEntity> files);

    const std::vector<SelectAble>& selectList() const { return selectList_; }
    int anchorIndex() const { return anchorIndex_; }
    std::vector<int> selectedIndices() const;

    // Click selection: Ctrl toggles one item (or gives it sel), Shift selects the range from
    // the anchor (nothing without one), a plain click keeps the item alone, toggled (or sel).
    void selectItem(int index, std::optional<bool> sel, Qt::KeyboardModifiers modifiers);
    void selectAll();
    void unSelectAll();
    void unSelectAllAndExitEdit();

    // A folder becomes current; a file opens in its viewer, and the folder is listed again
    // when that completes.
    void openEntry(const FileEntity& entity);
    // The menu of the selection as it is now (a right click first selects an unselected item).
    std::vector<ViewerMenuEntry> rightMenu(const FileEntity& underPointer);
    // A right click on the item: selects it when it is not, then opens the menu at the point.
    void rightClick(int index, const QPoint& globalPos);
    // Asks, then deletes the selected entries; nothing selected: nothing.
    void deleteFile();
    // The rename dialog of the entry; completes when it closes.
    QCoro::Task<> renameDialog(FileEntity entity);
    void enterMoveMode();
    void enterCopyMode();
    // What the shortcuts' intents do.
    void handle(FileIntent intent);
    // Pastes the clipboard into the current folder: the copy payload is copied, the cut
    // payload moved, file references from outside copied with names cleaned after asking.
    QCoro::Task<> paste();
    // The entries a drag starting on the item carries: the selected ones in listing order,
    // else the item's alone.
    std::vector<FileEntity> dragEntries(int index) const;
    void startDrag(int index);

    FileContainerController* controller() const { return controller_; }
    // The layout shown now (null for an empty folder).
    LazyEntryView* entryView() const { return entryView_; }
    QWidget* emptyText() const { return empty_; }
    QWidget* header() const { return header_; }

signals:
    // After every change of selected flags.
    void selectionChanged();

private:
    void buildContent();
    QWidget* buildItem(int index);
    void notify();

    QPointer<FileContainerController> controller_;
    std::vector<FileEntity> files_;
    std::vector<SelectAble> selectList_;
    int anchorIndex_ = -1;
    QWidget* content_;
    LazyEntryView* entryView_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* header_ = nullptr;
};

}  // namespace iw::file_explorer
