/*
 * Shows file entries as a grid or a list and keeps track of which are selected. selectList_, the
 * entries paired with their flags, is the shared state that clicks, the menu, shortcuts and drags
 * work on; an on-screen item holds just an index into it. Clicks change flags through
 * selectItem(), and selectionChanged then makes the built items read their state again. File
 * operations go to the controller, which may be null, mostly as detached coroutines. A new file
 * list or another align mode rebuilds the widgets, because items hold indices that are valid for
 * one list only.
 */
#include "file_explorer/selectable_file_viewer.h"

#include "lazy_entry_view.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_drop_region.h"
#include "file_explorer/file_names.h"
#include "file_explorer/file_payload.h"
#include "file_explorer/grid_file_widget.h"
#include "file_explorer/list_file_widget.h"
#include "file_explorer/note_open_impl.h"
#include "file_explorer/pages/export/file_export_page.h"

#include "calendar/widgets/adaptive_ink_well.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/drag_count_picture.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

// Read as alpha, red, green, blue, so the leading FF makes it opaque. The delete entry in the menu
// and the confirm button of the delete dialog share it.
const QColor kErrorColor = QColor::fromRgba(0xFFBA1A1A);
constexpr int kMenuEntryHeight = 48;
constexpr int kMenuMinWidth = 180;
constexpr QSize kMenuMaxSize(350, 600);

// Builds a path into the embedded Qt resources: asset("ic_copy.svg") gives
// ":/file_explorer/assets/images/ic_copy.svg".
QString asset(const char* name) { return QStringLiteral(":/file_explorer/assets/images/") + QLatin1String(name); }

// One entry's place on screen: the selection underlay, the ink well's clicks, the menu, the
// drag source and, for a folder, its drop target.
class EntryItem : public QWidget {
public:
    // index must be valid in the viewer's selectList(), since at() throws otherwise. The callbacks
    // look the entry up again by index instead of keeping a copy, so an item must not outlive the
    // list it was built for.
    EntryItem(SelectableFileViewer* viewer, int index, QWidget* view) : QWidget(), viewer_(viewer), index_(index) {
        const FileEntity& entity = viewer_->selectList().at(index).entity;
        well_ = new calendar::AdaptiveInkWell(
            view, [this](Qt::KeyboardModifiers modifiers) { viewer_->selectItem(index_, std::nullopt, modifiers); }, {},
            [this](Qt::KeyboardModifiers) { viewer_->openEntry(viewer_->selectList().at(index_).entity); },
            SelectableFileViewer::kCornerRadius);
        // Mouse events for the well pass through eventFilter() first, which is how a drag can be
        // recognised before the well handles the movement.
        well_->installEventFilter(this);
        if (entity.isDirectory()) {
            region_ = new FileDropRegion(viewer_->controller(), well_, entity.path(), {}, this);
            top_ = region_;
        } else {
            well_->setParent(this);
            top_ = well_;
        }
        // Passing this as the context ends the connection when the item is destroyed, which
        // happens on each rebuild while the viewer lives on.
        connect(viewer_, &SelectableFileViewer::selectionChanged, this, [this] { applyState(); });
        if (FileContainerController* controller = viewer_->controller())
            connect(controller, &FileContainerController::moveModeChanged, this, [this] { applyState(); });
        // An item may be built after the selection or move mode has already changed, so it takes
        // the current state now and does not wait for the next signal.
        applyState();
    }

protected:
    // No layout manages the child, so it is stretched over the whole item by hand.
    void resizeEvent(QResizeEvent*) override { top_->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        // A parent paints before its children, so the fill lies beneath the ink well and the file
        // widget.
        if (!selected()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), SelectableFileViewer::kCornerRadius, SelectableFileViewer::kCornerRadius);
        painter.fillPath(shape, SelectableFileViewer::kSelectedColor);
    }
    // In move mode a file offers no menu, while a folder still does.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!mouseTaken()) viewer_->rightClick(index_, event->globalPos());
    }
    // Remembers where a press happened and starts a drag once the pointer, with the left button
    // down, has moved at least the platform's drag distance. Distance is the sum of both axes: 6
    // across and 4 down counts as 10. Press and release are passed on, so the well still sees its
    // clicks; just the move that starts a drag is swallowed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && pressedAt_ && !moveMode()) {
            auto* move = static_cast<QMouseEvent*>(event);
            if ((move->buttons() & Qt::LeftButton) &&
                (move->position().toPoint() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before startDrag(), because that call runs its own event loop until the
                // drop; a move arriving meanwhile must not start a second drag.
                pressedAt_.reset();
                viewer_->startDrag(index_);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressedAt_.reset();
        }
        return false;
    }

private:
    bool selected() const { return viewer_->selectList().at(index_).selected; }
    bool isFolder() const { return viewer_->selectList().at(index_).entity.isDirectory(); }
    bool moveMode() const { return viewer_->controller() && viewer_->controller()->inMoveMode(); }
    // True for a file while a target folder is being chosen; folders stay usable because the user
    // has to navigate through them.
    bool mouseTaken() const { return moveMode() && !isFolder(); }

    void applyState() {
        // In the target-folder mode a file lets no pointer event through; folders still open.
        setAttribute(Qt::WA_TransparentForMouseEvents, mouseTaken());
        if (region_) {
            // While move mode is on, the target is chosen by opening folders, so drops onto them
            // are switched off.
            region_->setAcceptDrops(!moveMode());
            const FileEntity folder = viewer_->selectList().at(index_).entity;
            QPointer<FileContainerController> controller = viewer_->controller();
            // A selected folder gets no hover action: it is part of what dragEntries() collects,
            // so resting on it must not open it. The callback owns a copy of the folder and a
            // guarded controller pointer, and therefore does not depend on this item.
            region_->setHoverOpen(selected() ? std::function<void()>() : [controller, folder] {
                if (controller) controller->openDirectory(folder);
            });
        }
        update();
    }

    SelectableFileViewer* viewer_;
    int index_;
    calendar::AdaptiveInkWell* well_;
    FileDropRegion* region_ = nullptr;
    QWidget* top_ = nullptr;
    // Position in the well's own coordinates, set from a press until the release or the start of a
    // drag; empty means that moves are ignored.
    std::optional<QPoint> pressedAt_;
};

// The list header: name, status, size and time above their columns.
QWidget* listHeader() {
    auto* header = new QWidget;
    header->setFixedHeight(51);
    // Without this Qt would not paint the palette's window colour behind the labels.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, ui::uiTheme().pageBackground);
    header->setPalette(palette);
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(16);
    header->setFont(font);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(44, 0, 29, 0);
    row->setSpacing(0);
    const auto label = [header](const char* key, int width) {
        auto* text = new QLabel(iw::tr(QString::fromUtf8(key)), header);
        // A width of 0 marks the flexible column: the name label stays unfixed and takes the
        // remaining space through its stretch of 1. The other widths come from ListFileWidget, so
        // header and rows change together.
        if (width > 0) text->setFixedWidth(width);
        return text;
    };
    row->addWidget(label("file_explorer_info_name_label", 0), 1);
    row->addSpacing(8);
    row->addWidget(label("file_explorer_info_status_label", ListFileWidget::kStatusWidth));
    row->addSpacing(8);
    row->addWidget(label("file_explorer_info_size_label", ListFileWidget::kSizeWidth));
    row->addSpacing(10);
    row->addWidget(label("file_explorer_info_time_label", ListFileWidget::kTimeWidth));
    return header;
}

}  // namespace

// Nests the widgets from the inside out: content_ sits in the drop region, which sits in the
// shortcut handler, which fills this widget. content_ and its layout must exist before setFiles(),
// whose rebuild uses them. A null controller is accepted and leaves a list view that can select
// but not open, move or delete.
SelectableFileViewer::SelectableFileViewer(std::vector<FileEntity> files, FileContainerController* controller,
                                           QWidget* parent)
    : QWidget(parent), controller_(controller) {
    content_ = new QWidget;
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(8, 0, 8, 0);
    contentLayout->setSpacing(0);
    // Read once here, so the region is given the folder that is current at construction.
    const std::optional<QString> target = controller_ ? controller_->currentPath() : std::nullopt;
    auto* region = new FileDropRegion(controller_, content_, target);
    auto* shortcuts = new FileShortcuts(region, [this](FileIntent intent) { handle(intent); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shortcuts);
    // Only the widgets are rebuilt on this signal. The flags stay in selectList_, so the selection
    // survives a switch between grid and list.
    if (controller_) connect(controller_, &FileContainerController::alignModeChanged, this, &SelectableFileViewer::buildContent);
    setFiles(std::move(files));
}

// Replaces the list with nothing selected. No selectionChanged is emitted; the rebuilt items read
// their flags when they are created.
void SelectableFileViewer::setFiles(std::vector<FileEntity> files) {
    files_ = std::move(files);
    selectList_.clear();
    for (const FileEntity& entity : files_) selectList_.push_back({entity, false});
    buildContent();
}

// Empties the content layout and fills it again from selectList_. Call it whenever the number or
// order of entries changes, since the entry view is given a fixed count.
void SelectableFileViewer::buildContent() {
    auto* layout = static_cast<QVBoxLayout*>(content_->layout());
    // takeAt() hands over the layout item but not its widget, so both are deleted. The widgets go
    // at once and not later, because old items still listen to selectionChanged and their indices
    // may lie outside the new list.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed at widgets that were just deleted. They stay null where a part is not shown:
    // an empty list has no header and no entry view, and a grid has no header.
    entryView_ = nullptr;
    empty_ = nullptr;
    header_ = nullptr;
    if (selectList_.empty()) {
        auto* text = new QLabel(iw::tr(QStringLiteral("file_explorer_hint_empty_directory")), content_);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(ui::uiTheme().bodyMedium);
        empty_ = text;
        layout->addWidget(text);
        return;
    }
    // Without a controller there is no align mode to ask, and the list form is used.
    const bool grid = controller_ && controller_->alignMode() == AlignMode::grid;
    if (!grid) {
        header_ = listHeader();
        layout->addWidget(header_);
    }
    // The view receives a count and a callback, and asks for an item by index instead of receiving
    // finished widgets. An index may therefore have no widget yet, which startDrag() allows for.
    entryView_ = new LazyEntryView(grid ? LazyEntryView::Layout::grid : LazyEntryView::Layout::list,
                                   static_cast<int>(selectList_.size()), [this](int index) { return buildItem(index); });
    entryView_->onEmptyClick = [this] { unSelectAllAndExitEdit(); };
    layout->addWidget(entryView_, 1);
}

// Repeats the mode test of buildContent(), so the widget fits the surrounding layout; a mode
// change rebuilds everything and keeps the two in step.
QWidget* SelectableFileViewer::buildItem(int index) {
    const FileEntity& entity = selectList_.at(index).entity;
    const bool grid = controller_ && controller_->alignMode() == AlignMode::grid;
    // The cast gives both branches of the conditional a common pointer type, which two sibling
    // widget classes lack.
    QWidget* view = grid ? static_cast<QWidget*>(new GridFileWidget(entity)) : new ListFileWidget(entity);
    return new EntryItem(this, index, view);
}

// Must follow any change made to the flags in place, otherwise built items keep their old underlay
// and hover behaviour.
void SelectableFileViewer::notify() { emit selectionChanged(); }

// The result is in ascending list order, whatever order the entries were clicked in.
std::vector<int> SelectableFileViewer::selectedIndices() const {
    std::vector<int> indices;
    for (size_t i = 0; i < selectList_.size(); ++i) {
        if (selectList_[i].selected) indices.push_back(static_cast<int>(i));
    }
    return indices;
}

// Ctrl toggles one entry and leaves the rest; Shift selects the range from the anchor and clears
// the rest; a plain click toggles the entry and clears the others. sel forces the value where a
// toggle would happen and is ignored for a range. Ctrl wins if both keys are held.
void SelectableFileViewer::selectItem(int index, std::optional<bool> sel, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = !ctrl && (modifiers & Qt::ShiftModifier);
    for (int i = 0; i < static_cast<int>(selectList_.size()); ++i) {
        SelectAble& item = selectList_[i];
        if (shift) {
            // With the anchor at 2, Shift on 5 selects 2 to 5. Without an anchor (-1) the test
            // fails for all entries, so the selection is cleared and the click just sets the
            // anchor.
            item.selected = anchorIndex_ >= 0 && i >= qMin(anchorIndex_, index) && i <= qMax(anchorIndex_, index);
        } else if (i == index) {
            item.selected = sel.value_or(!item.selected);
        } else if (!ctrl) {
            item.selected = false;
        }
    }
    // The anchor moves on range clicks too: after selecting 2 to 5 it is 5, so Shift on 3 then
    // leaves 3 to 5.
    anchorIndex_ = index;
    notify();
}

// Also switches the controller to edit mode, which unSelectAllAndExitEdit() leaves again. The
// anchor is not touched.
void SelectableFileViewer::selectAll() {
    for (SelectAble& item : selectList_) item.selected = true;
    notify();
    if (controller_) controller_->setEditMode(true);
}

void SelectableFileViewer::unSelectAll() {
    // Forgetting the anchor keeps a later Shift click from extending a range out of a selection
    // that is gone.
    anchorIndex_ = -1;
    for (SelectAble& item : selectList_) item.selected = false;
    notify();
}

void SelectableFileViewer::unSelectAllAndExitEdit() {
    unSelectAll();
    if (controller_) controller_->setEditMode(false);
}

// A folder is opened by the controller within the view. A file is opened by a detached coroutine,
// and the controller is refreshed once that has finished.
void SelectableFileViewer::openEntry(const FileEntity& entity) {
    if (!controller_) return;
    if (entity.isDirectory()) {
        controller_->openDirectory(entity);
        return;
    }
    // The lambda captures nothing and takes parameters instead: parameters are copied into the
    // coroutine frame, while captures would vanish with the temporary lambda at the first
    // suspension. The controller may be destroyed during the wait, hence the guarded pointer.
    startDetached([](FileEntity file, QPointer<FileContainerController> controller) -> QCoro::Task<> {
        QCoro::Task<> opening = openFile(file);
        co_await std::move(opening);
        if (controller) controller->refresh();
    }(entity, controller_));
}

// Composes the menu from the selection as it is now, so the caller must settle the selection
// first. Share is offered only if no folder is selected; rename and open path need exactly one
// selected entry. Move, copy and delete read the selection when chosen, whereas rename and open
// path keep what was captured here.
std::vector<ViewerMenuEntry> SelectableFileViewer::rightMenu(const FileEntity& underPointer) {
    const std::vector<int> selected = selectedIndices();
    bool folderSelected = false;
    for (int index : selected) folderSelected |= selectList_[index].entity.isDirectory();
    QPointer<SelectableFileViewer> self(this);
    std::vector<ViewerMenuEntry> entries;
    if (!folderSelected) {
        entries.push_back({QStringLiteral("assistant_file_share"), asset("ic_share.svg"), [self, selected] {
                               if (!self) return;
                               QList<FileEntity> files;
                               for (int index : selected) files << self->selectList_[index].entity;
                               startDetached([](QPointer<SelectableFileViewer> owner, QList<FileEntity> chosen) -> QCoro::Task<> {
                                   // The page lives in the coroutine frame and so lasts as long as
                                   // it is being shown.
                                   const FileExportPage page(std::move(chosen));
                                   QCoro::Task<std::optional<bool>> showing = page.show(owner);
                                   co_await std::move(showing);
                               }(self, files));
                           }});
    }
    if (selected.size() == 1) {
        const FileEntity entity = selectList_[selected.front()].entity;
        entries.push_back({QStringLiteral("assistant_file_manager_rename"), asset("ic_rename.svg"), [self, entity] {
                               // After the menu has gone.
                               QTimer::singleShot(0, self, [self, entity] {
                                   if (self) startDetached(self->renameDialog(entity));
                               });
                           }});
    }
    entries.push_back({QStringLiteral("assistant_file_manager_move"), asset("ic_move.svg"), [self] {
                           if (self) self->enterMoveMode();
                       }});
    entries.push_back({QStringLiteral("assistant_file_manager_copy"), asset("ic_copy.svg"), [self] {
                           if (self) self->enterCopyMode();
                       }});
    if (selected.size() == 1) {
        const QString path = underPointer.path();
        entries.push_back({QStringLiteral("file_explorer_open_file_path"), asset("ic_file_open_with_browser.svg"), [path] {
                               startDetached([](QString shown) -> QCoro::Task<> {
                                   // Nothing awaits this detached task, so a failure has to be
                                   // logged and shown to the user here.
                                   try {
                                       QCoro::Task<> revealing = openFilePath(shown);
                                       co_await std::move(revealing);
                                   } catch (const std::exception& error) {
                                       ALog(QStringLiteral("openFilePath error ") + QString::fromUtf8(error.what()));
                                       ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"),
                                                                {iw::tr(QStringLiteral("assistant_buttons_open"))}));
                                   }
                               }(path));
                           }});
    }
    // The final true sets the danger flag, which makes rightClick() colour the label as an error.
    entries.push_back({QStringLiteral("assistant_buttons_delete"), asset("ic_delete.svg"), [self] {
                           if (self) self->deleteFile();
                       },
                       true});
    return entries;
}

// A click on an already selected entry keeps the whole selection, so the menu acts on all of it.
// Otherwise the entry is selected first under the usual modifier rules: with no key held it
// replaces the selection, with Ctrl it joins it. This has to precede rightMenu(), which reads the
// flags.
void SelectableFileViewer::rightClick(int index, const QPoint& globalPos) {
    if (!selectList_.at(index).selected) selectItem(index, true, QGuiApplication::keyboardModifiers());
    QList<ui::PopupMenuProItem> items;
    for (ViewerMenuEntry& entry : rightMenu(selectList_.at(index).entity)) {
        ui::PopupMenuItemLook look;
        look.font = ui::uiTheme().bodyMedium;
        if (entry.danger) look.textColor = kErrorColor;
        // onChoose is moved out before the widget builder copies the entry. The builder needs just
        // the icon and the label.
        items.push_back({std::move(entry.onChoose), true, kMenuEntryHeight, [entry, look] {
                             auto* widget = new ui::PopupMenuItemWidget(entry.icon, iw::tr(entry.label), look);
                             widget->setMinimumWidth(kMenuMinWidth);
                             return widget;
                         }});
    }
    QWidget* overlay = window();
    // A rectangle of zero size at the pointer, in window coordinates. Using the window as overlay
    // lets the menu reach beyond the viewer's edges.
    const QRect at(overlay->mapFromGlobal(globalPos), QSize(0, 0));
    auto* menu = new ui::PopupMenuRoute(overlay, std::move(items), {ui::PopupMenuAnchor::fromRect(at, overlay->size())});
    menu->setMaximumSize(kMenuMaxSize);
    menu->open();
}

// Asks for confirmation and does nothing without a selection. The deletion is started by
// onConfirm; the value the dialog returns is not used.
void SelectableFileViewer::deleteFile() {
    if (selectedIndices().empty()) return;
    QPointer<SelectableFileViewer> self(this);
    ui::MessageDialogOptions options;
    options.confirmText = iw::tr(QStringLiteral("assistant_buttons_delete"));
    options.confirmButtonStyle = ui::DialogButtonStyle{kErrorColor, Qt::white};
    options.onConfirm = [self] {
        if (!self || !self->controller_) return;
        // The selected entries are copied when the user confirms, not when the dialog opens, and
        // before the next step clears the flags that identify them.
        std::vector<SelectAble> items;
        for (const SelectAble& item : self->selectList_) {
            if (item.selected) items.push_back(item);
        }
        self->unSelectAllAndExitEdit();
        startDetached(self->controller_->batchDelete(std::move(items)));
    };
    auto* text = new QLabel(iw::tr(QStringLiteral("file_explorer_hint_confirm_delete")));
    text->setWordWrap(true);
    ui::MessageDialog* dialog = ui::messageDialog(text, std::move(options));
    startDetached([](QPointer<SelectableFileViewer> owner, QDialog* shown) -> QCoro::Task<> {
        QCoro::Task<std::optional<bool>> showing = ui::showDialog(owner, shown, ui::Dismissible::No);
        co_await std::move(showing);
    }(self, dialog));
}

// Edits a name without its extension and puts the extension back on confirmation. With an
// extension of ".pdf", "report.pdf" is shown as "report", and typing "final" asks for "final.pdf".
// A folder has no extension split off, so its full name is editable. entity is taken by value
// because the coroutine is suspended while the dialog is open.
QCoro::Task<> SelectableFileViewer::renameDialog(FileEntity entity) {
    const QString name = entity.name();
    const QString extension = entity.isFile() ? splitExtension(name).second : QString();
    const QString shown = name.chopped(extension.size());
    auto* field = new QLineEdit(shown);
    field->setObjectName(QStringLiteral("renameField"));
    ui::attachByteLengthFormatter(field, ui::ByteLengthFormatter(kNameBytes, extension));
    // Starts from the shown text because textChanged reports later edits only. As a child of the
    // field it is destroyed together with it.
    auto* valid = new ui::ObservableBool(!shown.trimmed().isEmpty(), field);
    connect(field, &QLineEdit::textChanged, valid, [valid](const QString& text) { valid->setValue(!text.trimmed().isEmpty()); });
    QPointer<SelectableFileViewer> self(this);
    // The handlers run while the dialog is open; they find it here.
    auto dialog = std::make_shared<QPointer<ui::MessageDialog>>();
    // Captures the shared holder because the dialog is created afterwards, with this function as
    // one of its arguments. Blank text does nothing, an unchanged name closes without a result,
    // and a refused name shows a message and leaves the dialog open for correction. Otherwise the
    // dialog closes before the rename is started, detached from it.
    const auto renameFunc = [self, dialog, field, entity, shown, extension] {
        const QString text = field->text().trimmed();
        // The Return key calls this function directly, without consulting valid, so blank text has
        // to be rejected here as well.
        if (text.isEmpty()) return;
        if (text == shown) return ui::closeDialog(*dialog, std::nullopt);
        const QString newName = text + extension;
        if (const std::optional<QString> refusal = getIllegalFileNameMsg(newName)) return ui::toast_util::showError(*refusal);
        ui::closeDialog(*dialog, true);
        if (!self || !self->controller_) return;
        self->unSelectAllAndExitEdit();
        startDetached(self->controller_->renameFile(entity, newName));
    };
    *dialog = ui::messageDialog2(
        field, valid, [dialog] { ui::closeDialog(*dialog, false); }, renameFunc,
        iw::tr(QStringLiteral("assistant_file_manager_rename")));
    connect(field, &QLineEdit::returnPressed, *dialog, renameFunc);
    field->setFocus();
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(this, *dialog, ui::Dismissible::No);
    // Nothing after the wait uses this object; the work is done by the handlers, which check their
    // own guarded pointer.
    co_await std::move(showing);
}

// Leaves edit mode, then collects the selected entries and clears their flags in one pass, so the
// items repaint unselected before move mode begins. With nothing selected move mode is not
// entered.
void SelectableFileViewer::enterMoveMode() {
    if (controller_) controller_->setEditMode(false);
    std::vector<FileEntity> entries;
    for (SelectAble& item : selectList_) {
        if (item.selected) entries.push_back(item.entity);
        item.selected = false;
    }
    notify();
    if (!entries.empty() && controller_) controller_->enterMoveMode(std::move(entries));
}

void SelectableFileViewer::enterCopyMode() {
    if (controller_) controller_->setEditMode(false);
    std::vector<FileEntity> entries;
    for (SelectAble& item : selectList_) {
        if (item.selected) entries.push_back(item.entity);
        item.selected = false;
    }
    notify();
    // The same hand-over as in enterMoveMode(); the extra true is what tells the controller to
    // copy.
    if (!entries.empty() && controller_) controller_->enterMoveMode(std::move(entries), true);
}

// Maps keyboard intents to actions. Creating an item is deliberately a no-op here. Copy and cut
// pass the whole list with its flags and differ only in the extra argument; without a controller
// neither does anything.
void SelectableFileViewer::handle(FileIntent intent) {
    switch (intent) {
    case FileIntent::CreateNewItemIntent: return;
    case FileIntent::SelectAllItemIntent: return selectAll();
    case FileIntent::CancelSelectAllItemIntent: return unSelectAllAndExitEdit();
    case FileIntent::FileDeleteItemIntent: return deleteFile();
    case FileIntent::FilePasteItemIntent: return startDetached(paste());
    case FileIntent::FileCopyItemIntent:
        if (controller_) startDetached(controller_->addToClipboard(selectList_, true));
        return;
    case FileIntent::FileCutItemIntent:
        if (controller_) startDetached(controller_->addToClipboard(selectList_));
        return;
    }
}

// Tries the explorer's own copy format first, then its move format, and otherwise takes plain URLs
// from the clipboard. Nothing happens without a controller or clipboard data.
QCoro::Task<> SelectableFileViewer::paste() {
    QPointer<FileContainerController> controller = controller_;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!controller || !data) co_return;
    // Fixed before the first wait, so going to another folder meanwhile does not redirect the
    // paste.
    const std::optional<QString> target = controller->currentPath();
    try {
        if (data->hasFormat(kCopyFormat)) {
            QCoro::Task<> copying = controller->batchCopyFile(decodeEntries(data->data(kCopyFormat)), target);
            co_await std::move(copying);
        } else if (data->hasFormat(kMoveFormat)) {
            const QStringList parts = QString::fromLatin1(data->data(kMoveFormat)).split(kClipboardSeparator);
            // One detached move per entry: they are not awaited, so paste() can finish while they
            // are still running.
            for (const QString& part : parts) startDetached(controller->moveFile(FileEntity::fromUri(QUrl(part)), target));
        } else {
            std::vector<FileEntity> entries;
            for (const QUrl& url : data->urls()) entries.push_back(FileEntity::fromUri(url));
            QCoro::Task<> copying = controller->batchCopyFile(std::move(entries), target, false, true);
            co_await std::move(copying);
        }
    } catch (const std::exception& error) {
        ALog(QStringLiteral("paste error ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
}

// Returns the selected entries in list order: with 1 and 3 selected, both are dragged together.
// The pressed entry travels alone if nothing is selected, so the result is never empty for a valid
// index.
std::vector<FileEntity> SelectableFileViewer::dragEntries(int index) const {
    std::vector<FileEntity> entries;
    for (const SelectAble& item : selectList_) {
        if (item.selected) entries.push_back(item.entity);
    }
    if (entries.empty()) entries.push_back(selectList_.at(index).entity);
    return entries;
}

void SelectableFileViewer::startDrag(int index) {
    const std::vector<FileEntity> entries = dragEntries(index);
    auto* drag = new QDrag(this);
    drag->setMimeData(dragPayload(entries));
    // Counts the real selection and not entries, which holds one element even when nothing is
    // selected. Two or more give a picture with the number; otherwise the pressed item's own image
    // is used, provided its widget has been built.
    const int selectedCount = static_cast<int>(selectedIndices().size());
    if (selectedCount >= 2) {
        drag->setPixmap(ui::dragCountPicture(selectedCount, kCornerRadius));
    } else if (entryView_ && entryView_->builtItem(index)) {
        drag->setPixmap(entryView_->builtItem(index)->grab());
    }
    // Blocks in a nested event loop until the drop or cancellation, offering only a move to the
    // target.
    drag->exec(Qt::MoveAction);
}

}  // namespace iw::file_explorer
