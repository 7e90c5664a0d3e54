/*
 * Puts a tab bar, three stacked DownloadListPages and an edit bar around one TransferListLogic,
 * which it registers and later removes. User actions go to the controller, whose two signals come
 * back to showLists and showEditMode for redrawing. The tab bar, the stack and the controller each
 * have a current index, and the three must stay equal because selecting and deleting act on the
 * controller's index.
 */
#include "assistant/ui/page/transfer_list/transfer_list_page.h"

#include "assistant/service/work_manager.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/transfer_list/download_list_page.h"
#include "assistant/ui/page/transfer_list/transfer_list_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace iw::assistant {

TransferListPage::TransferListPage(const std::optional<QString>& type, QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<TransferListLogic>());

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new QTabBar();
    tabs_->setExpanding(true);
    pages_ = new QStackedWidget();
    const char* labels[] = {"assistant_transfer_list_tab_download", "assistant_transfer_list_tab_upload", "assistant_transfer_list_tab_direct"};
    // The empty third header means that the direct tab gets no header label.
    const QString headers[] = {QStringLiteral("保存至：") + WorkManager::outDir(),
                               QStringLiteral("如需同步文件，请从Inkwarden下拉顶部菜单栏，然后点击同步图标"), QString()};
    // One index serves labels, headers, lists_ and the controller's task lists, so all of them
    // must keep the order download, upload, direct.
    for (int tab = 0; tab < 3; ++tab) {
        const QString label = iw::tr(QString::fromLatin1(labels[tab]));
        tabs_->addTab(label);
        // The callback passes no tab: selectItem applies the index to the controller's current
        // list. It holds a share of the controller rather than a pointer to the page.
        auto* list = new DownloadListPage(label, headers[tab], [logic = logic_](std::size_t index, bool value) { logic->selectItem(index, value); });
        lists_[static_cast<std::size_t>(tab)] = list;
        pages_->addWidget(list);
    }
    column->addWidget(tabs_);
    column->addWidget(pages_, 1);
    editBar_ = new QWidget();
    auto* bar = new QHBoxLayout(editBar_);
    selectAll_ = new QPushButton();
    delete_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_delete")));
    for (QPushButton* button : {selectAll_, delete_}) {
        button->setMinimumHeight(44);
        bar->addWidget(button, 1);
    }
    column->addWidget(editBar_);

    edit_ = new QPushButton();
    edit_->setFlat(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_transfer_list_title")), body,
                                         BasePageWidget::TitleAlignment::centre, {edit_}));

    const int first = TransferListLogic::initialIndex(type);
    // Set before currentChanged is connected, so the handler does not run and all three indexes
    // are set by hand.
    tabs_->setCurrentIndex(first);
    pages_->setCurrentIndex(first);
    logic_->setCurrentIndex(first);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        logic_->setCurrentIndex(index);
        // Switching tabs ends edit mode, so a selection made in one tab is not carried on in
        // another. The new index is already in place when the signals redraw the page.
        logic_->toggleEditMode(false);
    });
    connect(edit_, &QPushButton::clicked, this, [this] { logic_->toggleEditMode(); });
    connect(selectAll_, &QPushButton::clicked, this, [this] { logic_->toggleSelectAll(); });
    connect(delete_, &QPushButton::clicked, this, [this] { startDetached(logic_->deleteSelected()); });
    connect(logic_.get(), &TransferListLogic::listsChanged, this, &TransferListPage::showLists);
    connect(logic_.get(), &TransferListLogic::editModeChanged, this, &TransferListPage::showEditMode);
    // Signals emitted before the connections were made are not repeated, so the controller's
    // present state is drawn once directly.
    showEditMode();
    showLists();
}

// logic_ and the list callbacks still share the controller here, so it outlives its removal from
// the registry until they are gone.
TransferListPage::~TransferListPage() { DependencyRegistry::instance().remove<TransferListLogic>({}, RemoveMode::force); }

void TransferListPage::showLists() {
    // Hidden tabs are refreshed too, so a switch only has to change the stack's page. Passing
    // editMode() here is what shows or hides the tick boxes, which is why toggleEditMode emits
    // listsChanged as well.
    for (std::size_t tab = 0; tab < 3; ++tab) lists_[tab]->setTasks(logic_->taskLists()[tab], logic_->editMode());
}

void TransferListPage::showEditMode() {
    const bool editing = logic_->editMode();
    edit_->setText(iw::tr(editing ? QStringLiteral("assistant_buttons_cancel") : QStringLiteral("assistant_buttons_edit")));
    editBar_->setVisible(editing);
    // Also runs after a single tick: once the last unticked row is ticked, the button offers to
    // cancel the selection.
    selectAll_->setText(iw::tr(logic_->allSelected() ? QStringLiteral("assistant_buttons_cancel_select_all")
                                                     : QStringLiteral("assistant_buttons_select_all")));
}

}  // namespace iw::assistant
