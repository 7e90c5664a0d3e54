/*
 * Lays out the category tab: the list of bases on the left, a toolbar and the selected base's
 * entries on the right. The home logic holds the selection and the editing flag, and a change of
 * either redraws the toolbar and the entries. Renaming swaps the title for a text field while
 * renaming_ is true. A stored rename comes back through selectedBase, so it refreshes the page the
 * same way as a new selection.
 */
#include "knowledge_base/module/category/category_page.h"

#include "knowledge_base/components/adaptable_button.h"
#include "knowledge_base/components/confirm_delete.h"
#include "knowledge_base/components/knowledge_title.h"
#include "knowledge_base/components/new_knowledge_button.h"
#include "knowledge_base/components/tab_frame.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/base_edit/base_name.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_page.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/retire_widget.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/ui/ui_theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

using Source = PopupMenuItemWidget::IconSource;

// Stores a changed name of the selected base; the home then shows the stored record.
QCoro::Task<> rename(std::shared_ptr<KnowledgeHomeLogic> home, QString name) {
    if (!acceptBaseName(name)) co_return;
    const std::optional<db::KnowledgeBaseData> base = home->selectedBase.value();
    // The comparison uses the translated name because that is the text startRename puts into the
    // field; leaving it untouched writes nothing.
    if (!base || name == KnowledgeBaseExtension::trName(*base)) co_return;
    // The id and unique attribute direct the store at the existing base; the create dialog calls
    // the same function without them.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> storing = storeBaseName(DatabaseRepo::instance(), name, base->id, base->uniqueAttribute);
    const std::optional<db::KnowledgeBaseData> renamed = co_await std::move(storing);
    if (renamed) home->selectedBase.setValue(*renamed);
}

}  // namespace

CategoryPage::CategoryPage(TabController* tabController, QWidget* parent)
    : QWidget(parent),
      home_(DependencyRegistry::instance().find<KnowledgeHomeLogic>()),
      baseList_(nullptr),
      entryArea_(new QWidget(this)),
      toolbar_(new QWidget(this)),
      toolbarRow_(new QHBoxLayout(toolbar_)),
      nameField_(new QLineEdit(toolbar_)) {
    setObjectName(QStringLiteral("categoryPage"));
    sortListeners_ = followSortSettings(sort_);

    const TabFrame frame = buildTabFrame(this, QStringLiteral("baseColumn"), kBaseColumnWidth, tabController, 0);
    const std::optional<db::KnowledgeBaseData> selected = home_->selectedBase.value();
    baseList_ = new KnowledgeBaseListPage([home = home_](const db::KnowledgeBaseData& base) { home->selectKnowledgeBase(base); },
                                          selected ? std::optional(selected->id) : std::nullopt);
    frame.left->addWidget(baseList_);
    QWidget* right = frame.right;
    QVBoxLayout* column = frame.rightColumn;
    // The toolbar and the entry area were made as children of the page, before the frame existed,
    // and move into its right pane here.
    toolbar_->setParent(right);
    toolbar_->setObjectName(QStringLiteral("categoryToolbar"));
    toolbarRow_->setContentsMargins(16, 0, 16, 0);
    column->addWidget(toolbar_);
    entryArea_->setParent(right);
    auto* entryLayout = new QVBoxLayout(entryArea_);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(entryArea_, 1);

    nameField_->setObjectName(QStringLiteral("categoryNameField"));
    nameField_->setFont(ui::bodyFontAt(20));
    ui::simpleInputDecoration(nameField_, QString());
    ui::attachByteLengthFormatter(nameField_, ui::ByteLengthFormatter(kBaseNameMaxUnits, {}, ui::ByteMeasure::Utf16Units));
    nameField_->hide();
    nameField_->installEventFilter(this);
    connect(nameField_, &QLineEdit::returnPressed, this, [this] {
        // Cleared before endRename, whose toolbar rebuild hides the field. The focus loss from
        // that would otherwise end the rename a second time through the event filter.
        renaming_ = false;
        endRename(nameField_->text().trimmed());
    });

    connect(home_->selectedBase.notifier(), &ui::ObservableNotifier::changed, this, [this] {
        // A new selection closes an open rename. With the flag already false, hiding the field
        // cannot store its text under the newly selected base.
        renaming_ = false;
        const std::optional<db::KnowledgeBaseData> base = home_->selectedBase.value();
        baseList_->setSelectedId(base ? std::optional(base->id) : std::nullopt);
        rebuildToolbar();
        showEntries();
    });
    connect(&home_->isEditing, &ui::ObservableBool::valueChanged, this, [this] {
        rebuildToolbar();
        showEntries();
    });
    // The connections above report later changes only, so the first state is drawn by hand.
    rebuildToolbar();
    showEntries();
}

CategoryPage::~CategoryPage() {
    // These are not Qt connections, so they do not end with the page; each stored function takes
    // its own listener off.
    for (const KeyValueStore::RemoveListener& remove : sortListeners_) remove();
}

bool CategoryPage::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus confirms the name, but only while a rename is open. The event is still passed
    // on, so the field completes its own focus handling.
    if (watched == nameField_ && event->type() == QEvent::FocusOut && renaming_) {
        renaming_ = false;
        endRename(nameField_->text());
    }
    return QWidget::eventFilter(watched, event);
}

void CategoryPage::startRename() {
    const std::optional<db::KnowledgeBaseData> base = home_->selectedBase.value();
    // Bases with an id of zero or less keep their names. The title's click leads here for them
    // too, so hiding the menu entry alone would not be enough.
    if (!base || base->id <= 0) return;
    nameField_->setText(KnowledgeBaseExtension::trName(*base));
    renaming_ = true;
    // Comes before the focus request, because it puts the field into the row and makes it visible.
    rebuildToolbar();
    nameField_->setFocus(Qt::OtherFocusReason);
}

void CategoryPage::endRename(const QString& name) {
    // Runs detached: the title built next shows the old name until the stored record arrives
    // through selectedBase.
    startDetached(rename(home_, name));
    rebuildToolbar();
}

void CategoryPage::rebuildToolbar() {
    while (QLayoutItem* item = toolbarRow_->takeAt(0)) {
        // The name field is used again and only leaves the layout. The other widgets are retired
        // instead of deleted on the spot, since a click on the title can lead here from its own
        // handler.
        if (QWidget* widget = item->widget(); widget != nameField_) ui::retireWidget(widget);
        delete item;
    }
    const std::optional<db::KnowledgeBaseData> base = home_->selectedBase.value();
    const bool editing = home_->isEditing.value();
    toolbar_->setVisible(!editing);
    toolbar_->setFixedHeight(editing ? 0 : 48);
    nameField_->setVisible(renaming_ && !editing);
    if (editing) return;
    if (renaming_) {
        toolbarRow_->addWidget(nameField_, 1);
    } else {
        auto* title = new KnowledgeTitle(base ? KnowledgeBaseExtension::trName(*base) : QString(), [this] { startRename(); }, toolbar_);
        toolbarRow_->addWidget(title, 1);
    }
    if (!base) return;
    toolbarRow_->addWidget(buildSortButton(sort_, SortMenuKind::byTime, toolbar_));
    // The id decides which controls appear: a base with id 5 gets the new button and the more
    // menu, one with id 0 only the new button, and one with id -1 neither. The sort button is
    // there for all three.
    if (base->id >= 0) {
        toolbarRow_->addWidget(newKnowledgeButton(toolbar_, *base, [home = home_](const db::KnowledgeBaseData& made) { home->selectKnowledgeBase(made); }));
    }
    if (base->id > 0) {
        auto* more = new AdaptableButton(
            {.icon = QStringLiteral("assets/images/ic_more.svg"),
             .items =
                 [this] {
                     return QList<ui::PopupMenuProItem>{
                         {.onTap = [this] { startRename(); },
                          .child = [] { return new PopupMenuItemWidget(QStringLiteral("assets/images/ic_rename.svg"), iw::tr(QStringLiteral("assistant_file_manager_rename")), std::nullopt, Source::fileExplorer); }},
                         {.onTap = [this] { showDeleteDialog(); },
                          .child = [] { return new PopupMenuItemWidget(QStringLiteral("assets/images/ic_delete.svg"), iw::tr(QStringLiteral("assistant_buttons_delete")), ui::uiTheme().error, Source::fileExplorer); }},
                     };
                 }},
            toolbar_);
        more->setObjectName(QStringLiteral("categoryMoreButton"));
        toolbarRow_->addWidget(more);
    }
}

void CategoryPage::showEntries() {
    const std::optional<db::KnowledgeBaseData> base = home_->selectedBase.value();
    const bool editing = home_->isEditing.value();
    // An existing list is kept and given new inputs, so a change of base or mode does not rebuild
    // it. A new list is made only when there was none, at the start or after an empty selection.
    if (base && entryList_) {
        entryList_->setInputs({.baseData = base});
        entryList_->setEdit(editing);
        return;
    }
    QLayout* layout = entryArea_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The loop above has just deleted the widget this pointed to.
    entryList_ = nullptr;
    if (!base) {
        auto* empty = new QLabel(QString(), entryArea_);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
        return;
    }
    entryList_ = new KnowledgeListPage({.baseData = base}, editing, [home = home_] { home->toggleEditing(); }, entryArea_);
    layout->addWidget(entryList_);
}

void CategoryPage::showDeleteDialog() {
    // The lambda captures nothing on purpose: page and home are parameters, which the coroutine
    // frame keeps, while captures would vanish with the temporary lambda at the first suspension.
    // Holding home shared lets the deletion finish even if the page closes.
    startDetached([](QPointer<CategoryPage> page, std::shared_ptr<KnowledgeHomeLogic> home) -> QCoro::Task<> {
        if (co_await confirmDelete(page, iw::tr(QStringLiteral("digest_knowledge_base_confirm_delete")))) co_await home->deleteKnowledgeBase();
    }(this, home_));
}

}  // namespace iw::knowledge_base
