/*
 * Builds the explorer page: a bar of actions, the breadcrumb row with sort and layout buttons, the
 * file area, and a confirm bar for a pending copy or move. Clicks call the controller, and the
 * controller's signals call the show methods, which read its state and update the widgets, so the
 * widgets keep no state of their own for it. The confirm bar lies over the action bar and is
 * placed by hand. The controller may be null, in which case the page is built but its actions on
 * files do nothing.
 */
#include "file_explorer/file_explorer.h"

#include "file_explorer/adaptable_button.h"
#include "file_explorer/breadcrumbs.h"
#include "file_explorer/drop_popup_button.h"
#include "file_explorer/file_container.h"
#include "file_explorer/input_decoration.h"
#include "file_explorer/selectable_file_viewer.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/popup_menu/popup_menu_item.h"
#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

QString asset(const QString& name) { return QStringLiteral(":/file_explorer/assets/images/") + name; }

QString sortKey(SortBy sort) {
    switch (sort) {
    case SortBy::name: return QStringLiteral("file_explorer_file_order_name");
    case SortBy::type: return QStringLiteral("file_explorer_file_order_type");
    case SortBy::size: return QStringLiteral("file_explorer_file_order_size");
    case SortBy::time: return QStringLiteral("file_explorer_file_order_time");
    }
    return {};
}

// One entry of the sort menu: a label, bold for a choice, with the dot of the current one.
QWidget* sortEntry(const QString& label, bool heading, bool current) {
    // The label is a translation key and is translated here, when the entry is built.
    auto* box = new QWidget;
    box->setMinimumWidth(DropPopupButton::kMenuMinWidth - 24);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(iw::tr(label), box);
    QFont font = ui::bodyFontAt(14);
    font.setBold(!heading);
    text->setFont(font);
    if (heading) text->setStyleSheet(QStringLiteral("color:#8a8a8a;"));
    layout->addWidget(text, 1);
    if (current) {
        auto* dot = new QWidget(box);
        dot->setObjectName(QStringLiteral("sortDot"));
        dot->setFixedSize(5, 5);
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(ui::uiTheme().primary.name()));
        layout->addWidget(dot, 0, Qt::AlignVCenter);
    }
    return box;
}

QToolButton* alignButton(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The icon's path is kept on the button because markAlign has to render it again in another
    // colour each time the state changes.
    button->setProperty("iconFile", icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void markAlign(QToolButton* button, bool current) {
    const ui::UiTheme& theme = ui::uiTheme();
    button->setProperty("current", current);
    const QColor ink = current ? theme.onPrimary : theme.primary;
    // The icon is rendered in device pixels to stay sharp: at a ratio of 2 the 20-pixel icon is
    // drawn 40 pixels wide. The current button takes the colour that reads on the primary
    // background, the other one the primary colour itself.
    button->setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(button->property("iconFile").toString(), 20 * button->devicePixelRatioF(), ink))));
    button->setStyleSheet(current ? QStringLiteral("QToolButton{background:%1;border:none;border-radius:4px;padding:2px;}").arg(theme.primary.name())
                                  : QStringLiteral("QToolButton{background:transparent;border:none;padding:2px;}"));
}

}  // namespace

// The widgets are built first, then the signals are connected, and the show methods run last. They
// use the sort button, the layout buttons, the breadcrumbs and the confirm bar, so none of them
// may be called earlier.
FileExplorerWidget::FileExplorerWidget(FileContainerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("fileExplorerWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    appBar_ = appBar();
    layout->addWidget(appBar_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:#e0e0e0;border:none;"));
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(16, 0, 16, 0);
    dividerRow->addWidget(divider);
    layout->addLayout(dividerRow);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 4, 16, 4);
    crumbs_ = new PathCrumb(controller_, this);
    row->addWidget(crumbs_, 1);
    // The menu is handed over as a function, not as a finished list, because sortItems reads the
    // controller's current choice whenever it is called.
    sortButton_ = new DropPopupButton(QString(), asset(QStringLiteral("icon_expand_more.svg")), [this] { return sortItems(); }, this);
    QFont title = ui::bodyFontAt(16);
    title.setWeight(QFont::Medium);
    sortButton_->setFont(title);
    row->addWidget(sortButton_);
    row->addWidget(alignButtons());
    layout->addLayout(row);

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("fileTabLogo"));
    logo->setPixmap(QPixmap::fromImage(ui::renderSvg(asset(QStringLiteral("ic_logo.svg")), QSize(160, 40), devicePixelRatioF(), std::nullopt)));
    // A viewer that is already shown is kept and just gets the new files. The cast gives null for
    // a null pointer or another kind of widget, and then a new viewer is made.
    container_ = new FileContainer(logo, controller_, [this](std::vector<FileEntity> files, QWidget* shown) -> QWidget* {
        if (auto* viewer = qobject_cast<SelectableFileViewer*>(shown)) {
            viewer->setFiles(std::move(files));
            return viewer;
        }
        return new SelectableFileViewer(std::move(files), controller_);
    }, this);
    layout->addWidget(container_, 1);

    // This bar is not added to the layout, so it takes no space from the page; resizeEvent gives
    // it its place.
    confirmBar_ = buildConfirmBar();
    if (controller_) {
        connect(controller_, &FileContainerController::sortedByChanged, this, &FileExplorerWidget::showSort);
        connect(controller_, &FileContainerController::orderedByChanged, this, &FileExplorerWidget::showSort);
        connect(controller_, &FileContainerController::alignModeChanged, this, &FileExplorerWidget::showAlign);
        connect(controller_, &FileContainerController::currentPathChanged, this, &FileExplorerWidget::showPath);
        connect(controller_, &FileContainerController::moveModeChanged, this, &FileExplorerWidget::showMoveMode);
    }
    // Signals tell only of later changes, so the starting state is brought in by hand.
    showSort();
    showAlign();
    showPath();
    showMoveMode();
}

QWidget* FileExplorerWidget::appBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("fileTabAppBar"));
    // The height is shared with the confirm bar, which therefore covers this bar exactly when it
    // appears.
    bar->setFixedHeight(kConfirmBarHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(kActionMargin);
    // The callbacks are stored in the buttons and not tied to this widget by a connection, so they
    // test a guarded pointer before they use it.
    QPointer<FileExplorerWidget> self(this);
    importButton_ = new AdaptableButton(QStringLiteral("file_explorer_import"), asset(QStringLiteral("ic_upload.svg")), [self] {
        if (self && self->controller_) startDetached(self->controller_->importFile());
    }, true, bar);
    searchButton_ = new AdaptableButton(QStringLiteral("assistant_file_manager_search"), asset(QStringLiteral("ic_search.svg")),
                                        [] { routing::pushRoute(0, QStringLiteral("/searchPage")); }, false, bar);
    newFolderButton_ = new AdaptableButton(QStringLiteral("assistant_file_manager_add_dir"), asset(QStringLiteral("ic_newfolder.svg")),
                                           [self] {
                                               if (self) startDetached(self->createFolderDialog());
                                           },
                                           false, bar);
    layout->addWidget(importButton_);
    layout->addStretch(1);
    layout->addWidget(searchButton_);
    layout->addWidget(newFolderButton_);
    return bar;
}

QWidget* FileExplorerWidget::alignButtons() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(4);
    gridButton_ = alignButton(asset(QStringLiteral("ic_align_grid.svg")), QStringLiteral("alignGrid"), box);
    listButton_ = alignButton(asset(QStringLiteral("ic_align_list.svg")), QStringLiteral("alignList"), box);
    // Passing this as the context makes Qt drop the connection when the widget is destroyed, so
    // the plain pointer is enough here.
    connect(gridButton_, &QToolButton::clicked, this, [this] {
        if (controller_) controller_->toggleAlignModeGrid();
    });
    connect(listButton_, &QToolButton::clicked, this, [this] {
        if (controller_) controller_->toggleAlignModeList();
    });
    layout->addWidget(gridButton_);
    layout->addWidget(listButton_);
    return box;
}

// Builds the menu with two groups, the sort keys and the direction, each under a heading. Without
// a controller the list is empty.
QList<ui::PopupMenuProItem> FileExplorerWidget::sortItems() {
    QList<ui::PopupMenuProItem> items;
    if (!controller_) return items;
    // An item may be triggered after the controller has gone, so the actions hold a guarded
    // pointer instead of reaching through this widget.
    QPointer<FileContainerController> controller(controller_);
    const auto heading = [](const QString& label) {
        // A heading uses the same item type as a choice, with an action that does nothing.
        return ui::PopupMenuProItem{[] {}, true, kPopupHeight, [label] { return sortEntry(label, true, false); }};
    };
    items << heading(QStringLiteral("file_explorer_sort_by"));
    for (SortBy sort : {SortBy::name, SortBy::type, SortBy::size, SortBy::time}) {
        // Read while the list is built, so the dot shows the choice of that moment and a later
        // change needs a new list.
        const bool current = controller_->getSortedBy() == sort;
        items << ui::PopupMenuProItem{[controller, sort] {
                                          if (controller) controller->sortBy(sort);
                                      },
                                      true, kPopupHeight, [sort, current] { return sortEntry(sortKey(sort), false, current); }};
    }
    items << heading(QStringLiteral("file_explorer_order"));
    for (OrderBy order : {OrderBy::asc, OrderBy::desc}) {
        const bool current = controller_->getOrderBy() == order;
        const QString label = order == OrderBy::asc ? QStringLiteral("file_explorer_file_order_asc") : QStringLiteral("file_explorer_file_order_desc");
        items << ui::PopupMenuProItem{[controller, order] {
                                          if (controller) controller->orderBy(order);
                                      },
                                      true, kPopupHeight, [label, current] { return sortEntry(label, false, current); }};
    }
    return items;
}

QWidget* FileExplorerWidget::buildConfirmBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("confirmDirBar"));
    // Makes the widget paint the background that its style sheet sets.
    bar->setAttribute(Qt::WA_StyledBackground);
    const ui::UiTheme& theme = ui::uiTheme();
    // The id selector limits the primary background to the bar itself; the buttons in it get only
    // the rules for QPushButton.
    bar->setStyleSheet(QStringLiteral("#confirmDirBar{background:%1;}QPushButton{color:%2;border:none;padding:6px 16px;font-size:15px;}"
                                      "QPushButton:hover{background:rgba(255,255,255,0.12);border-radius:4px;}")
                           .arg(theme.primary.name(), theme.onPrimary.name()));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    cancelButton_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_cancel")), bar);
    cancelButton_->setObjectName(QStringLiteral("confirmBarCancel"));
    confirmButton_ = new QPushButton(bar);
    confirmButton_->setObjectName(QStringLiteral("confirmBarConfirm"));
    for (QPushButton* button : {cancelButton_, confirmButton_}) button->setCursor(Qt::PointingHandCursor);
    // The handlers do not touch the bar. Ending the move mode makes the controller send
    // moveModeChanged, and showMoveMode then hides it.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->exitMoveMode();
    });
    connect(confirmButton_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->moveLastSelect();
    });
    layout->addWidget(cancelButton_);
    layout->addStretch(1);
    layout->addWidget(confirmButton_);
    // Starts hidden; showMoveMode decides from then on.
    bar->hide();
    return bar;
}

void FileExplorerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the bar, so its width has to follow the widget on each resize.
    confirmBar_->setGeometry(0, 0, width(), kConfirmBarHeight);
}

void FileExplorerWidget::showSort() {
    if (!controller_) return;
    sortButton_->setLabel(iw::tr(sortKey(controller_->getSortedBy())));
}

void FileExplorerWidget::showAlign() {
    // Without a controller the list button is the one marked as current.
    const bool grid = controller_ && controller_->alignMode() == AlignMode::grid;
    markAlign(gridButton_, grid);
    markAlign(listButton_, !grid);
}

void FileExplorerWidget::showPath() {
    crumbs_->setPath(controller_ ? controller_->currentPath() : std::nullopt);
    // The confirm button depends on the folder as well as on the mode, so it has to be checked
    // again after each change of path.
    showMoveMode();
}

void FileExplorerWidget::showMoveMode() {
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the method.
    const std::optional<MoveMode>& mode = controller_ ? controller_->moveMode() : std::nullopt;
    confirmBar_->setVisible(mode.has_value());
    // A value can only have come from a controller, so the code below may use controller_ without
    // a test.
    if (!mode) return;
    confirmBar_->raise();
    // The import text needs both flags. An entry set with isImport but without isCopy gets the
    // text for moving.
    const QString label = mode->isCopy && mode->isImport ? QStringLiteral("file_explorer_button_import_to")
                          : mode->isCopy                 ? QStringLiteral("file_explorer_button_copy_to")
                                                         : QStringLiteral("file_explorer_button_move_to");
    confirmButton_->setText(iw::tr(label));
    // Entries cannot be moved into the folder they come from.
    confirmButton_->setVisible(mode->isCopy || controller_->currentPath() != mode->fromPath);
}

// Asks for a folder name and starts the creation from the confirm handler. The coroutine itself
// only waits until the dialog has closed.
QCoro::Task<> FileExplorerWidget::createFolderDialog() {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("newFolderField"));
    decorateInput(field);
    // Limits the name by its length in bytes, so characters that take several bytes use up more of
    // it.
    ui::attachByteLengthFormatter(field, ui::ByteLengthFormatter(kNameBytes));
    // Starts as false because the field is empty, and becomes true once the trimmed text has
    // content. As a child of the field it lives as long as the field does.
    auto* valid = new ui::ObservableBool(false, field);
    connect(field, &QLineEdit::textChanged, valid, [valid](const QString& text) { valid->setValue(!text.trimmed().isEmpty()); });
    QPointer<FileExplorerWidget> self(this);
    // The handlers need the dialog before it exists. They share this holder, which is filled when
    // messageDialog2 returns, and the QPointer inside turns null if the dialog is destroyed.
    auto dialog = std::make_shared<QPointer<ui::MessageDialog>>();
    const auto confirm = [self, dialog, field] {
        const QString name = field->text();
        // The Return key calls this handler directly, without passing through the confirm button
        // and its valid state, so a text of spaces has to be stopped here too.
        if (name.trimmed().isEmpty()) return;
        // The name was read before this point, because closing the dialog may take the field with
        // it.
        ui::closeDialog(*dialog, true);
        if (self) self->createFold(name);
    };
    *dialog = ui::messageDialog2(
        field, valid, [dialog] { ui::closeDialog(*dialog, false); }, confirm, iw::tr(QStringLiteral("assistant_file_manager_add_dir")));
    connect(field, &QLineEdit::returnPressed, *dialog, confirm);
    field->setFocus();
    // The answer is not used: on confirmation the work has already been started by the handler.
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(this, *dialog, ui::Dismissible::No);
    co_await std::move(showing);
}

void FileExplorerWidget::createFold(const QString& name) {
    // The folder is read when the name is confirmed, not when the dialog opens. If no folder is
    // open the parent is nullopt, and the controller then creates nothing.
    if (controller_) startDetached(controller_->createFolder(controller_->currentPath(), name));
}

// A plain frame that fills itself with one FileExplorerWidget and passes the controller on to it.
FileExplorer::FileExplorer(FileContainerController* controller, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileExplorer"));
    printToStdout(QStringLiteral("FileExplorerState initState ====================="));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    widget_ = new FileExplorerWidget(controller, this);
    layout->addWidget(widget_);
}

}  // namespace iw::file_explorer
