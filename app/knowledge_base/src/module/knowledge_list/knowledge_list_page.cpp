/*
 * Shows the rows of a KnowledgeListLogic as a staggered grid, with an edit bar, a toolbar, a
 * context menu, dragging and an empty hint. The page creates the logic and registers it under a
 * tag taken from the inputs. Clicks, shortcuts and menu entries change the logic, whose two
 * notifiers lead back to rebuildGrid and followSelection, and these reload the tiles from it.
 * Tiles refer to rows by position, so the grid has to be reloaded whenever the list changes.
 * Dialogs, moves and deletes run as detached coroutines.
 */
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"

#include "knowledge_base/components/confirm_delete.h"
#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/components/list_shortcuts.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/constants/drag_format.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/core/utils/utils.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/export/export_page.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_tile.h"
#include "knowledge_base/module/knowledge_list/staggered_grid.h"
#include "knowledge_base/module/select_base/select_base_page.h"
#include "knowledge_base/sync/core/source_type_count.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/drag_count_picture.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/ui_theme.h"

#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

using Source = PopupMenuItemWidget::IconSource;

// Types 1 and 2 have their own text; an absent type and any other value share the general one.
QString emptyHintKey(const std::optional<std::int64_t>& sourceType) {
    if (!sourceType) return QStringLiteral("digest_knowledge_no_points_sources");
    if (*sourceType == 1) return QStringLiteral("digest_knowledge_no_points_sources_document_pc");
    if (*sourceType == 2) return QStringLiteral("digest_knowledge_no_points_sources_note");
    return QStringLiteral("digest_knowledge_no_points_sources");
}

// The hint's text with every "%s" as the inline add icon.
QString emptyHintHtml(const std::optional<std::int64_t>& sourceType) {
    // The text is split before escaping so that only the translation is escaped and the img tag
    // stays markup. One "%s" gives two pieces with one icon between them; a text without it gives
    // one piece and no icon.
    const QStringList pieces = iw::tr(emptyHintKey(sourceType)).split(QStringLiteral("%s"));
    const QString icon = QStringLiteral("<img src=\"%1\" width=\"20\" height=\"20\">").arg(knowledgeAsset(QStringLiteral("assets/images/ic_add.svg")));
    QStringList escaped;
    for (const QString& piece : pieces) escaped << piece.toHtmlEscaped();
    return escaped.join(icon);
}

// The path prefix decides where the icon is looked up: "assets/images/ic_share.svg" uses the
// fileExplorer source, while "assets/ic_move.svg" uses knowledgeBase.
PopupMenuItemWidget* menuEntry(const QString& icon, const QString& key, std::optional<QColor> colour = std::nullopt) {
    const Source source = icon.startsWith(QStringLiteral("assets/images/")) ? Source::fileExplorer : Source::knowledgeBase;
    auto* entry = new PopupMenuItemWidget(icon, iw::tr(key), colour, source);
    // openContextMenu places its second menu on the basis of a first menu 180 wide, so this width
    // and that offset belong together.
    entry->setMinimumWidth(180 - 24);
    return entry;
}

// A toolbar button: the icon over its one-line label, greyed out while disabled.
QToolButton* toolbarButton(const QString& icon, const QString& key, std::optional<QColor> colour, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(knowledgeAsset(icon)));
    button->setIconSize(QSize(24, 24));
    button->setText(iw::tr(key));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // The :enabled selector limits the colour to the enabled state, so a disabled button keeps the
    // style's grey.
    if (colour) button->setStyleSheet(QStringLiteral("QToolButton:enabled { color: %1; }").arg(colour->name()));
    return button;
}

// A click on the area outside a tile empties the selection.
class GridBackground final : public QObject {
public:
    // Parenting to the area ties the filter's lifetime to it and lets eventFilter recognise the
    // area through parent().
    GridBackground(QWidget* area, std::function<void()> onTap) : QObject(area), onTap_(std::move(onTap)) { area->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any mouse button counts. The press is not consumed, because the base class returns false
        // and the area still receives it. A press that a tile accepts never reaches the area.
        if (event->type() == QEvent::MouseButtonPress && watched == parent()) onTap_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

// The tag is computed in the initialiser list, before the body moves the inputs into the logic.
// Widgets are built next, then the notifiers are connected, and only then is the first state
// drawn.
KnowledgeListPage::KnowledgeListPage(KnowledgeListInputs inputs, bool isEdit, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), tag_(knowledgeListTag(inputs)), isEdit_(isEdit), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("knowledgeListPage"));
    logic_ = DependencyRegistry::instance().put(std::make_shared<KnowledgeListLogic>(std::move(inputs), DatabaseRepo::instance()), {.tag = tag_});
    // KnowledgeListLogic::deleteSelect returns at once without this callback; it supplies the
    // question and the number of selected rows.
    logic_->confirmDelete = [this](int count) { return confirmDelete(this, KnowledegStrings::confirmDeleteKnowledge(count)); };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    editBar_ = new QWidget(content);
    editBar_->setObjectName(QStringLiteral("knowledgeEditBar"));
    editBar_->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(editBar_);
    barRow->setContentsMargins(16, 0, 16, 0);
    selectAll_ = new QPushButton(editBar_);
    selectAll_->setObjectName(QStringLiteral("selectAllButton"));
    selectAll_->setFlat(true);
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        // Must match the test in followSelection that picks the button's label. With 3 rows, 3
        // selected positions cancel and 2 select all; an empty list counts as not fully selected.
        const bool all = !logic_->knowledgeList.items().empty() && logic_->selectedIndexes.value().size() >= logic_->knowledgeList.items().size();
        all ? logic_->cancelSelectAll() : logic_->selectAll();
    });
    auto* done = new QPushButton(iw::tr(QStringLiteral("file_explorer_btn_done")), editBar_);
    done->setObjectName(QStringLiteral("editDoneButton"));
    done->setFlat(true);
    // Only reports to the owner; the edit state of this page changes through setEdit.
    connect(done, &QPushButton::clicked, this, [this] {
        if (onDone_) onDone_();
    });
    barRow->addWidget(selectAll_);
    barRow->addStretch(1);
    barRow->addWidget(done);
    column->addWidget(editBar_);

    editToolbar_ = new QWidget(content);
    editToolbar_->setObjectName(QStringLiteral("knowledgeEditToolbar"));
    auto* toolRow = new QHBoxLayout(editToolbar_);
    toolRow->setContentsMargins(16, 1, 16, 0);
    QToolButton* share = toolbarButton(QStringLiteral("assets/images/ic_share.svg"), QStringLiteral("assistant_file_share"), std::nullopt, editToolbar_);
    QToolButton* move = toolbarButton(QStringLiteral("assets/ic_move.svg"), QStringLiteral("assistant_file_manager_move"), std::nullopt, editToolbar_);
    QToolButton* remove = toolbarButton(QStringLiteral("assets/images/ic_delete.svg"), QStringLiteral("assistant_buttons_delete"), ui::uiTheme().error, editToolbar_);
    share->setObjectName(QStringLiteral("shareButton"));
    move->setObjectName(QStringLiteral("moveButton"));
    remove->setObjectName(QStringLiteral("deleteButton"));
    connect(share, &QToolButton::clicked, this, [this] { openExport(); });
    connect(move, &QToolButton::clicked, this, [this] { moveThroughSheet(); });
    connect(remove, &QToolButton::clicked, this, [this] { startDetached(logic_->deleteSelect()); });
    // followSelection enables these buttons only while something is selected, so a new action that
    // needs a selection belongs in this list.
    toolbarButtons_ = {share, move, remove};
    for (QWidget* button : toolbarButtons_) toolRow->addWidget(button, 1);
    column->addWidget(editToolbar_);

    // rebuildGrid switches pages by index, so the scroll area has to be added first (0) and the
    // empty hint second (1).
    body_ = new QStackedWidget(content);
    scroll_ = new QScrollArea(body_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid holds no rows of its own: these callbacks read the logic each time they run. The
    // height depends on the edit state as well as the row and width, so a change of isEdit_ needs
    // a reload too.
    grid_ = new StaggeredGrid({.count = [this] { return static_cast<int>(logic_->knowledgeList.items().size()); },
                               .heightOf = [this](int index, int width) {
                                   return KnowledgeTile::heightFor(logic_->knowledgeList.items()[static_cast<std::size_t>(index)].knowledge, isEdit_, width);
                               },
                               .build = [this](int index, QWidget* parent) { return buildTile(index, parent); }},
                              scroll_);
    scroll_->setWidget(grid_);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    // Owned by grid_ as its QObject parent, so no pointer is kept.
    new GridBackground(grid_, [this] { logic_->cancelSelectAll(); });
    // The band is the visible part in the grid's own coordinates: scrolled down by 300 in a
    // viewport 500 high, it covers 300 to 800.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        grid_->showBand(QRect(0, top, scroll_->viewport()->width(), scroll_->viewport()->height()));
    });
    body_->addWidget(scroll_);
    auto* empty = new QWidget(body_);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(QIcon(knowledgeAsset(QStringLiteral("assets/ic_digest.svg"))).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    emptyHint_ = new QLabel(empty);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setWordWrap(true);
    // emptyHintHtml returns escaped text with img tags, which must be rendered as markup.
    emptyHint_->setTextFormat(Qt::RichText);
    emptyColumn->addWidget(emptyHint_);
    emptyColumn->addStretch(1);
    body_->addWidget(empty);
    column->addWidget(body_, 1);

    shortcuts_ = new ListShortcuts(content, [this](ListIntent intent) { onIntent(static_cast<int>(intent)); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shortcuts_);

    // Passing this as context makes Qt drop both connections when the page is destroyed, even if
    // someone else still holds the logic.
    connect(logic_->knowledgeList.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuildGrid(); });
    connect(logic_->selectedIndexes.notifier(), &ui::ObservableNotifier::changed, this, [this] { followSelection(); });
    // The notifiers report later changes only, so the starting state is drawn by hand.
    rebuildGrid();
    followSelection();
}

// Another page with the same tag, such as a second base list, may have registered its own logic
// since. Comparing the pointers keeps this destructor from removing that one.
KnowledgeListPage::~KnowledgeListPage() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<KnowledgeListLogic>(tag_) && registry.find<KnowledgeListLogic>(tag_) == logic_) registry.remove<KnowledgeListLogic>(tag_);
}

void KnowledgeListPage::setInputs(const KnowledgeListInputs& inputs) {
    const KnowledgeListInputs& now = logic_->inputs;
    // Bases are compared by id alone. The first test establishes that both or neither are present,
    // so inputs.baseData can be dereferenced in the second.
    const bool baseChanged = now.baseData.has_value() != inputs.baseData.has_value() || (now.baseData && now.baseData->id != inputs.baseData->id);
    if (baseChanged || now.documentPath != inputs.documentPath || now.sourceType != inputs.sourceType) {
        logic_->updateKnowBase(inputs);
    } else {
        // Same list, but other fields of the base may differ. Storing them keeps the export title
        // and move targets current without a reload that would lose the selection.
        logic_->inputs.baseData = inputs.baseData;
    }
}

void KnowledgeListPage::setEdit(bool isEdit) {
    if (isEdit == isEdit_) return;
    isEdit_ = isEdit;
    // Leaving edit mode drops the selection, while entering it keeps what was selected.
    if (!isEdit_) logic_->cancelSelectAll();
    // Tile heights and content depend on isEdit_, so the grid is laid out again even though the
    // rows are the same.
    rebuildGrid();
    followSelection();
}

// Redraws after a change of rows or edit state. The hint is set each time because the source type
// in the inputs can change during the page's life.
void KnowledgeListPage::rebuildGrid() {
    const bool empty = logic_->knowledgeList.items().empty();
    body_->setCurrentIndex(empty ? 1 : 0);
    emptyHint_->setText(emptyHintHtml(logic_->inputs.sourceType));
    grid_->reload();
    // The scroll bar signals only a changed value, so a reload at the same scroll position would
    // not get its band through the connection.
    grid_->showBand(QRect(0, scroll_->verticalScrollBar()->value(), scroll_->viewport()->width(), scroll_->viewport()->height()));
}

// Brings the bars, the button states and the tiles in line with the selection and the edit state.
// It also has to run after isEdit_ changes, since rebuildGrid leaves both bars alone.
void KnowledgeListPage::followSelection() {
    editBar_->setVisible(isEdit_);
    editToolbar_->setVisible(isEdit_);
    const std::size_t selected = logic_->selectedIndexes.value().size();
    const std::size_t count = logic_->knowledgeList.items().size();
    // The count test matters for an empty list, where 0 >= 0 would offer to cancel a selection
    // that does not exist.
    const bool all = count > 0 && selected >= count;
    selectAll_->setText(iw::tr(all ? QStringLiteral("assistant_buttons_cancel_select_all") : QStringLiteral("assistant_buttons_select_all")));
    for (QWidget* button : toolbarButtons_) button->setEnabled(selected > 0);
    // Tiles draw their selection: rebuild the shown ones.
    grid_->reload();
    grid_->showBand(QRect(0, scroll_->verticalScrollBar()->value(), scroll_->viewport()->width(), scroll_->viewport()->height()));
}

QWidget* KnowledgeListPage::buildTile(int position, QWidget* parent) {
    const db::KnowledgeData& entry = logic_->knowledgeList.items()[static_cast<std::size_t>(position)].knowledge;
    auto* tile = new KnowledgeTile(entry, isEdit_, logic_->isSelected(position), parent);
    // The position stays valid because a change of the list reloads the grid. The Meta key works
    // like Ctrl, and toggleSelectionSingle lets Shift win when both are held.
    tile->onClick = [this, position](Qt::KeyboardModifiers modifiers) {
        logic_->toggleSelectionSingle(position, modifiers & (Qt::ControlModifier | Qt::MetaModifier), modifiers & Qt::ShiftModifier);
    };
    // The coroutine lambda captures nothing and takes its data as parameters, which are copied
    // into the coroutine frame. Captures would die with the temporary lambda at the first
    // suspension. The row is fixed by id, so a later reorder cannot open a different one.
    tile->onDoubleClick = [this, id = entry.id] { startDetached([](QPointer<KnowledgeListPage> page, std::int64_t entryId) -> QCoro::Task<> {
                                                     co_await utils::openKnowledgeDetail(page, entryId);
                                                 }(this, id)); };
    tile->onSecondaryClick = [this, position](QPoint global) {
        // The menu acts on the selection. A right click on an unselected row first selects that
        // row alone; on a selected row it keeps the whole selection.
        if (!logic_->isSelected(position)) logic_->selectIndex(position);
        openContextMenu(global);
    };
    tile->onDragStart = [this, position] { startDrag(position); };
    return tile;
}

// The parameter carries a ListIntent as int, as passed by the ListShortcuts callback in the
// constructor. Intents without a case are ignored.
void KnowledgeListPage::onIntent(int intent) {
    switch (static_cast<ListIntent>(intent)) {
    case ListIntent::selectAll: logic_->selectAll(); break;
    case ListIntent::cancelSelectAll: logic_->cancelSelectAll(); break;
    case ListIntent::deleteItem: startDetached(logic_->deleteSelect()); break;
    default: break;
    }
}

// Offers the default base first, then those of the base list if its logic is registered, and
// leaves out the base now shown. Document and source type lists have no base to leave out. The
// result can be empty, for instance when the default base is the only candidate and is the one
// shown.
std::vector<db::KnowledgeBaseData> KnowledgeListPage::moveTargets() const {
    std::vector<db::KnowledgeBaseData> candidates{constants::defaultKnowledgeBase()};
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<KnowledgeBaseListLogic>()) {
        for (const KnowledgeBaseWithCount& item : registry.find<KnowledgeBaseListLogic>()->bases.items()) candidates.push_back(item.knowledgeBase);
    }
    if (const std::optional<db::KnowledgeBaseData>& listed = logic_->inputs.baseData) {
        std::erase_if(candidates, [&listed](const db::KnowledgeBaseData& base) { return base.id == listed->id; });
    }
    return candidates;
}

void KnowledgeListPage::openContextMenu(QPoint globalPosition) {
    QWidget* overlay = window();
    // The menu anchors are built against the window's size, so the global point is converted to
    // window coordinates first.
    const QPoint at = overlay->mapFromGlobal(globalPosition);
    QList<ui::PopupMenuProItem> entries{
        {.onTap = [this] { openExport(); }, .child = [] { return menuEntry(QStringLiteral("assets/images/ic_share.svg"), QStringLiteral("assistant_file_share")); }}};
    const std::vector<db::KnowledgeBaseData> targets = moveTargets();
    // With no base to move to, the entry is left out instead of opening an empty menu.
    if (!targets.empty()) {
        entries.append({.onTap =
                            [this, targets, at] {
                                QList<ui::PopupMenuProItem> bases;
                                for (const db::KnowledgeBaseData& base : targets) {
                                    bases.append({.onTap = [this, attribute = base.uniqueAttribute] { startDetached(logic_->moveSelect(attribute)); },
                                                  .child = [base] {
                                                      auto* entry = new PopupMenuItemWidget(baseIcon(base), KnowledgeBaseExtension::trName(base));
                                                      entry->setMinimumWidth(180 - 24);
                                                      return entry;
                                                  }});
                                }
                                // Beside the entry it came from: right of the first menu, at its second row.
                                const QRect beside(at + QPoint(180 + 8, 48 + 8), QSize(1, 1));
                                startDetached(ui::showMenu(this, std::move(bases), {.position = ui::PopupMenuAnchor::fromRect(beside, window()->size())}));
                            },
                        .child = [] { return menuEntry(QStringLiteral("assets/ic_move.svg"), QStringLiteral("to_do_move_to")); }});
    }
    entries.append({.onTap = [this] { startDetached(logic_->deleteSelect()); },
                    .child = [] { return menuEntry(QStringLiteral("assets/images/ic_delete.svg"), QStringLiteral("assistant_buttons_delete"), ui::uiTheme().error); }});
    startDetached(ui::showMenu(this, std::move(entries), {.position = ui::PopupMenuAnchor::fromRect(QRect(at, QSize(1, 1)), overlay->size())}));
}

void KnowledgeListPage::moveThroughSheet() {
    // Without a selection there is nothing to move, so the sheet is not opened.
    if (logic_->selectedIndexes.value().empty()) return;
    // Stays empty for a list without a base, and then any base chosen in the sheet is accepted.
    const std::optional<QString> current = logic_->inputs.baseData ? std::optional(logic_->inputs.baseData->uniqueAttribute) : std::nullopt;
    startDetached([](QPointer<KnowledgeListPage> page, std::optional<QString> listed) -> QCoro::Task<> {
        const std::optional<db::KnowledgeBaseData> chosen = co_await SelectBasePage::show(page, listed);
        // The page may be gone once the sheet closes, so the QPointer is tested before use. A
        // dismissed sheet or the base already shown ends here, leaving selection and edit mode
        // untouched.
        if (!page || !chosen || (listed && chosen->uniqueAttribute == *listed)) co_return;
        // moveSelect reads the selection at this point, not when the sheet was opened.
        co_await page->logic_->moveSelect(chosen->uniqueAttribute);
    }(this, current));
}

// Names the export after the base, else the document, else the source type, in the same order in
// which loadKnowledgeList picks its query.
void KnowledgeListPage::openExport() {
    const KnowledgeListInputs& inputs = logic_->inputs;
    QString title;
    if (inputs.baseData) {
        title = KnowledgeBaseExtension::trName(*inputs.baseData);
    } else if (inputs.documentPath) {
        // completeBaseName cuts only the last suffix, so "notes.v2.pdf" gives "notes.v2".
        title = QFileInfo(*inputs.documentPath).completeBaseName();
    } else {
        // A list without any input is titled as type 4. Only 1, 2 and 4 are passed to the name
        // lookup; any other type becomes "Unknown".
        const std::int64_t type = inputs.sourceType.value_or(4);
        title = type == 1 || type == 2 || type == 4 ? SourceTypeCount::_getSourceTypeName(type) : QStringLiteral("Unknown");
    }
    startDetached(ExportPage::show(this, logic_->selectedIds(), title));
}

void KnowledgeListPage::startDrag(int position) {
    // Lists of all knowledge, of a document or of a source type stop here, since isDraggable is
    // true only for a base with an id of 0 or more.
    if (!logic_->isDraggable.value()) return;
    const std::int64_t id = logic_->knowledgeList.items()[static_cast<std::size_t>(position)].knowledge.id;
    // Dragging a selected row takes the whole selection along; dragging an unselected one takes
    // that row alone and leaves the selection as it is.
    const std::vector<std::int64_t> ids = logic_->isSelected(position) ? logic_->selectedIds() : std::vector<std::int64_t>{id};
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the mime data.
    drag->setMimeData(knowledgeDragData(ids));
    const auto tile = grid_->tiles().find(position);
    // The tile's own image is used while fewer than two rows are selected. The lookup can miss,
    // since the position may have no tile in the grid, and then the count picture stands in.
    if (logic_->selectedIndexes.value().size() < 2 && tile != grid_->tiles().end()) {
        drag->setPixmap(tile->second->grab());
    } else {
        drag->setPixmap(ui::dragCountPicture(static_cast<int>(logic_->selectedIndexes.value().size())));
    }
    drag->exec(Qt::MoveAction);
}

}  // namespace iw::knowledge_base
