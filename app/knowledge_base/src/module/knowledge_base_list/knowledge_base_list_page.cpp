/*
 * Shows the list of knowledge bases with fixed rows for all and default, a scrolling part for the
 * stored ones, and rows to create and import. The page registers a KnowledgeBaseListLogic and
 * rebuilds or refreshes its rows when the observables change. Selection goes out through onSelect_
 * and comes back through setSelectedId. One line edit serves all renames: it moves into the row
 * being renamed and must be taken back before that row is deleted. Dialogs run as detached
 * coroutines that may outlast the page, so they hold it by QPointer.
 */
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_page.h"

#include "knowledge_base/components/confirm_delete.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/base_edit/base_edit_dialog.h"
#include "knowledge_base/module/base_edit/base_name.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/import/import_dialog.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_row.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/ui/ui_theme.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

using Source = PopupMenuItemWidget::IconSource;

// A 48-high row of an icon and a text that runs the action on a click.
QWidget* actionRow(const QString& icon, const QString& text, const QString& name, std::function<void()> action, QWidget* parent) {
    // The path prefix picks the icon source: assets/images/ic_add.svg is loaded as a file explorer
    // icon, assets/ic_import.svg as a knowledge base one.
    auto* row = new PopupMenuItemWidget(icon, text, std::nullopt,
                                        icon.startsWith(QStringLiteral("assets/images/")) ? Source::fileExplorer : Source::knowledgeBase, parent);
    row->setObjectName(name);
    row->setFixedHeight(48);
    row->setContentsMargins(21, 0, 21, 0);
    row->setCursor(Qt::PointingHandCursor);
    struct ClickFilter : QObject {
        std::function<void()> action;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) action();
            // The event is watched, not consumed, so the row still handles it.
            return QObject::eventFilter(watched, event);
        }
    };
    auto* filter = new ClickFilter;
    // The row owns the filter, so the filter and the action it holds are freed with the row.
    filter->setParent(row);
    filter->action = std::move(action);
    row->installEventFilter(filter);
    return row;
}

// The registered home, if any.
std::shared_ptr<KnowledgeHomeLogic> home() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    return registry.isRegistered<KnowledgeHomeLogic>() ? registry.find<KnowledgeHomeLogic>() : nullptr;
}

// Takes its arguments by value because it runs detached and can outlive the page and the row that
// started it.
QCoro::Task<> storeRename(db::KnowledgeBaseData base, QString name) {
    QCoro::Task<std::optional<db::KnowledgeBaseData>> storing = storeBaseName(DatabaseRepo::instance(), name, base.id, base.uniqueAttribute);
    const std::optional<db::KnowledgeBaseData> renamed = co_await std::move(storing);
    // Nothing was stored, so the home's selection is left alone.
    if (!renamed) co_return;
    // The home is looked up after the await, as it may have been registered or removed in the
    // meantime.
    if (const std::shared_ptr<KnowledgeHomeLogic> found = home()) found->selectedBase.setValue(*renamed);
}

}  // namespace

// Builds the page in a fixed order: the rows first, then the connections, then one manual refresh
// that needs both. The logic is put in the registry here and removed by the destructor.
KnowledgeBaseListPage::KnowledgeBaseListPage(OnSelect onSelect, std::optional<std::int64_t> selectedId, QWidget* parent)
    : QWidget(parent),
      onSelect_(std::move(onSelect)),
      selectedId_(selectedId),
      logic_(DependencyRegistry::instance().put(std::make_shared<KnowledgeBaseListLogic>(DatabaseRepo::instance()))),
      renameField_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("knowledgeBaseListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    // The rows get a function instead of the id, so a drag is checked against the selection of
    // that moment and not the one at construction.
    auto selected = [this] { return selectedId_; };
    // Without a drop target this row refuses drags: entries can be moved to a certain base, not to
    // all of them.
    allRow_ = new KnowledgeBaseRow({constants::allKnowledgeBase(), 0}, QStringLiteral("assets/ic_digest.svg"), std::nullopt, this);
    allRow_->onClick = [this] { onSelect_(constants::allKnowledgeBase()); };
    column->addWidget(allRow_);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(8);
    divider->setStyleSheet(QStringLiteral("color: #E6E6E6;"));
    column->addWidget(divider);
    // kDefaultRow stands for this row in the shared dropIndex, where stored rows use their
    // position from 0 up.
    defaultRow_ = new KnowledgeBaseRow({constants::defaultKnowledgeBase(), 0}, QStringLiteral("assets/ic_digest.svg"),
                                       KnowledgeBaseRow::DropTarget{logic_.get(), KnowledgeBaseListLogic::kDefaultRow, selected}, this);
    defaultRow_->onClick = [this] { onSelect_(constants::defaultKnowledgeBase()); };
    column->addWidget(defaultRow_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* stored = new QWidget(scroll);
    stored->setObjectName(QStringLiteral("storedBases"));
    storedLayout_ = new QVBoxLayout(stored);
    storedLayout_->setContentsMargins(0, 0, 0, 0);
    storedLayout_->setSpacing(0);
    // The stretch stays last and takes the spare height, so a short list sits at the top. Rows are
    // inserted by position, which puts them before it.
    storedLayout_->addStretch(1);
    scroll->setWidget(stored);
    // QScrollArea::setWidget turns on the background fill of its widget, so both fills are turned
    // off after that call; otherwise the page's background would be covered.
    scroll->viewport()->setAutoFillBackground(false);
    stored->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    createRow_ = actionRow(QStringLiteral("assets/images/ic_add.svg"), iw::tr(QStringLiteral("digest_knowledge_base_create")),
                           QStringLiteral("createBaseRow"), [this] { showCreateDialog(); }, this);
    column->addWidget(createRow_);
    column->addWidget(actionRow(QStringLiteral("assets/ic_import.svg"), iw::tr(QStringLiteral("digest_import_btn_import")),
                                QStringLiteral("importRow"), [this] { importTxtFile(); }, this));

    renameField_->setObjectName(QStringLiteral("baseRenameField"));
    renameField_->hide();
    ui::simpleInputDecoration(renameField_, QString());
    // The length is measured in UTF-16 units, so a character outside the basic plane, such as most
    // emoji, uses two of them.
    ui::attachByteLengthFormatter(renameField_, ui::ByteLengthFormatter(kBaseNameMaxUnits, {}, ui::ByteMeasure::Utf16Units));
    // The page watches the field to learn when it loses focus, which QLineEdit does not report
    // separately from Return.
    renameField_->installEventFilter(this);
    connect(renameField_, &QLineEdit::returnPressed, this, [this] {
        if (renamingBase_) handleRename(*renamingBase_, renameField_->text());
    });

    connect(logic_->bases.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuildStoredRows(); });
    connect(logic_->defaultCount.notifier(), &ui::ObservableNotifier::changed, this, [this] { followCounts(); });
    connect(logic_->allCount.notifier(), &ui::ObservableNotifier::changed, this, [this] { followCounts(); });
    connect(logic_->dropIndex.notifier(), &ui::ObservableNotifier::changed, this, [this] {
        // The row that loses the highlight and the one that gains it both have to repaint, and the
        // signal does not say which they are, so all are updated.
        for (KnowledgeBaseRow* row : rows()) row->update();
    });
    // A read the worker ends at once resumes without a turn of the loop: the bases and their counts
    // may have arrived while the logic was made, before these connections.
    rebuildStoredRows();
    followCounts();
    // The stored rows were already marked while being built; this marks the two fixed rows as
    // well.
    setSelectedId(selectedId_);
}

KnowledgeBaseListPage::~KnowledgeBaseListPage() { DependencyRegistry::instance().remove<KnowledgeBaseListLogic>(); }

// The fixed rows come first. Callers that must leave them out, such as the rename code, use
// storedRows_ instead.
QList<KnowledgeBaseRow*> KnowledgeBaseListPage::rows() const { return QList<KnowledgeBaseRow*>{allRow_, defaultRow_} + storedRows_; }

// Without an id no row stays selected. The id is kept as well, for rows built later and for the
// drop check.
void KnowledgeBaseListPage::setSelectedId(std::optional<std::int64_t> id) {
    selectedId_ = id;
    for (KnowledgeBaseRow* row : rows()) row->setSelected(id && *id == row->base().id);
}

// The fixed rows have no record in the bases list, so each is given its constant base again
// together with the new count.
void KnowledgeBaseListPage::followCounts() {
    allRow_->setItem({constants::allKnowledgeBase(), logic_->allCount.value()});
    defaultRow_->setItem({constants::defaultKnowledgeBase(), logic_->defaultCount.value()});
}

// Throws away the stored rows and builds them anew from the logic's list. Position, drop index and
// layout index are the same number, so the three must stay in step.
void KnowledgeBaseListPage::rebuildStoredRows() {
    // A row that shows the field is also its parent, so deleting the row would delete the field.
    // Taking it back first keeps the one field alive for the next rename.
    renameField_->setParent(this);
    renameField_->hide();
    qDeleteAll(storedRows_);
    storedRows_.clear();
    const auto& bases = logic_->bases.items();
    auto selected = [this] { return selectedId_; };
    for (int position = 0; position < static_cast<int>(bases.size()); ++position) {
        const KnowledgeBaseWithCount& item = bases[static_cast<std::size_t>(position)];
        auto* row = new KnowledgeBaseRow(item, QString(), KnowledgeBaseRow::DropTarget{logic_.get(), position, selected});
        // The callbacks hold copies, because the list that item refers to is replaced by the next
        // delivery.
        row->onClick = [this, base = item.knowledgeBase] { onSelect_(base); };
        row->onContextMenu = [this, item, position](QPoint global) { openContextMenu(item, position, global); };
        row->setSelected(selectedId_ && *selectedId_ == item.knowledgeBase.id);
        // The row is made without a parent; inserting it hands it to the container widget, which
        // then owns it.
        storedLayout_->insertWidget(position, row);
        storedRows_ << row;
        // A delivery in the middle of a rename would otherwise make the field vanish. The new row
        // for the same id takes it over, with the text typed so far.
        if (renamingBase_ && renamingBase_->id == item.knowledgeBase.id) row->showField(renameField_);
    }
}

// Offers rename and delete for one stored base. The actions carry copies of the base and its
// position, since the row that opened the menu may be rebuilt while it is open.
void KnowledgeBaseListPage::openContextMenu(const KnowledgeBaseWithCount& item, int position, QPoint globalPosition) {
    QList<ui::PopupMenuProItem> entries{
        {.onTap = [this, base = item.knowledgeBase] { startRename(base); },
         .child = [] { return new PopupMenuItemWidget(QStringLiteral("assets/images/ic_rename.svg"), iw::tr(QStringLiteral("assistant_file_manager_rename")), std::nullopt, Source::fileExplorer); }},
        {.onTap = [this, base = item.knowledgeBase, position] { showDeleteDialog(base, position); },
         .child = [] { return new PopupMenuItemWidget(QStringLiteral("assets/images/ic_delete.svg"), iw::tr(QStringLiteral("assistant_buttons_delete")), ui::uiTheme().error, Source::fileExplorer); }},
    };
    for (ui::PopupMenuProItem& entry : entries) {
        // Wraps each builder so that its widget is at least 156 wide (180 - 24). The old builder
        // is copied into the capture before entry.child is overwritten, so the wrapper does not
        // call itself.
        entry.child = [child = entry.child] {
            QWidget* content = child();
            content->setMinimumWidth(180 - 24);
            return content;
        };
    }
    QWidget* overlay = window();
    // The menu is placed in the coordinates of the whole window, so the global point is mapped
    // there and turned into a 1 by 1 rectangle for the anchor.
    const QRect at(overlay->mapFromGlobal(globalPosition), QSize(1, 1));
    startDetached(ui::showMenu(this, std::move(entries), {.position = ui::PopupMenuAnchor::fromRect(at, overlay->size())}));
}

void KnowledgeBaseListPage::startRename(const db::KnowledgeBaseData& base) {
    // A set renamingBase_ means a rename is under way: the focus filter and rebuildStoredRows both
    // go by it.
    renamingBase_ = base;
    renameField_->setText(base.name);
    for (KnowledgeBaseRow* row : storedRows_) row->showField(row->base().id == base.id ? renameField_ : nullptr);
    // The field needs the focus not just for typing: losing it later is what commits the rename.
    renameField_->setFocus(Qt::OtherFocusReason);
}

bool KnowledgeBaseListPage::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field commits the name without surrounding spaces. The test of renamingBase_
    // ignores focus changes outside a rename.
    if (watched == renameField_ && event->type() == QEvent::FocusOut && renamingBase_) {
        handleRename(*renamingBase_, renameField_->text().trimmed());
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeBaseListPage::handleRename(const db::KnowledgeBaseData& base, const QString& name) {
    renamingBase_.reset();
    for (KnowledgeBaseRow* row : storedRows_) row->showField(nullptr);
    if (!acceptBaseName(name) || name == base.name) return;
    startDetached(storeRename(base, name));
}

void KnowledgeBaseListPage::showDeleteDialog(const db::KnowledgeBaseData& base, int position) {
    // The lambda captures nothing and takes its data as parameters: those are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    startDetached([](QPointer<KnowledgeBaseListPage> page, std::int64_t id, int at) -> QCoro::Task<> {
        // The home is fetched before the question, and the shared_ptr keeps it alive until the
        // deletion is done. With no home registered, a confirmed question deletes nothing.
        const std::shared_ptr<KnowledgeHomeLogic> found = home();
        const bool confirmed = co_await confirmDelete(page, iw::tr(QStringLiteral("digest_knowledge_base_confirm_delete")));
        if (confirmed && found) co_await found->deleteKnowledgeBase(at, id);
    }(this, base.id, position));
}

void KnowledgeBaseListPage::showCreateDialog() {
    startDetached([](QPointer<KnowledgeBaseListPage> page) -> QCoro::Task<> {
        const std::optional<db::KnowledgeBaseData> made = co_await BaseEditDialog::show(page, DatabaseRepo::instance());
        // An empty result means no base was made. The page may have been closed behind the dialog,
        // so it is checked before its callback is used.
        if (made && page) page->onSelect_(*made);
    }(this));
}

void KnowledgeBaseListPage::importTxtFile() {
    const QString path = QFileDialog::getOpenFileName(window(), QString(), QString(), QStringLiteral("Text (*.txt *.text)"));
    // The file dialog returns an empty path when the user cancels.
    if (!path.isEmpty()) importFile(path);
}

void KnowledgeBaseListPage::importFile(const QString& path) {
    startDetached([](QPointer<KnowledgeBaseListPage> page, QString file) -> QCoro::Task<> {
        // The name keeps its extension but loses the folder: /tmp/notes.txt becomes notes.txt.
        const QString name = QFileInfo(file).fileName();
        QCoro::Task<std::optional<db::KnowledgeBaseData>> importing = ImportDialog::show(page, file, name);
        const std::optional<db::KnowledgeBaseData> imported = co_await std::move(importing);
        // A finished import selects the new base at once, provided the page still exists.
        if (imported && page) page->onSelect_(*imported);
    }(this, path));
}

}  // namespace iw::knowledge_base
