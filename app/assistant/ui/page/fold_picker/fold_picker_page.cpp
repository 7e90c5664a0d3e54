/*
 * Picks a folder by stacking one page per level: opening a subfolder pushes the same route again,
 * with that folder as argument. A level closes with a map as its result, and closeAll in it makes
 * each parent close too and hand the same map upwards until pick() receives it. Going back gives
 * no closeAll, so just one level goes. Each level has its own controller, registered under its
 * folder's id.
 */
#include "assistant/ui/page/fold_picker/fold_picker_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/fold_picker/fold_picker_logic.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

const QString kRoute = QStringLiteral("/foldPicker");
const QString kSelectId = QStringLiteral("selectId");
// Set in what a level closes with when all levels close (OK or Cancel), not on a back.
const QString kCloseAll = QStringLiteral("closeAll");

// A missing id becomes an empty tag, and the same text serves as the id sent in the folder query.
QString tag(const FolderEntity& folder) { return folder.id.value_or(QString()); }

bool isRoot(const FolderEntity& folder) { return folder.id == QStringLiteral("0"); }

// Calls onPicked once the root level has closed: {closeAll, selectId "42"} gives "42", while
// Cancel or a back has no selectId and gives nullopt. from is not tested again after the wait, so
// onPicked must guard whatever it captures.
QCoro::Task<> pick(QPointer<QWidget> from, std::function<void(const std::optional<QString>&)> onPicked) {
    if (!from) co_return;
    auto pending = routing::pushFromPageForResult(from, kRoute);
    const QVariantMap result = (co_await std::move(pending)).toMap();
    const QVariant id = result.value(kSelectId);
    onPicked(id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
}

}  // namespace

void openFoldPicker(QWidget* from, std::function<void(const std::optional<QString>& folderId)> onPicked) {
    startDetached(pick(from, std::move(onPicked)));
}

FoldPickerPage::FoldPickerPage(const QVariant& arguments, QWidget* parent) : QWidget(parent) {
    if (arguments.metaType() == QMetaType::fromType<FolderEntity>()) {
        folder_ = arguments.value<FolderEntity>();
    } else {
        // Without a FolderEntity argument, as when pick() opens the route, this level is the root,
        // whose id is "0".
        folder_.id = QStringLiteral("0");
    }
    // The tag keeps the controllers of stacked levels apart, since several are registered at the
    // same time.
    logic_ = DependencyRegistry::instance().put(std::make_shared<FoldPickerLogic>(), {.tag = tag(folder_)});

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list_ = new PullToRefreshList();
    list_->setController(&logic_->refreshController());
    column->addWidget(list_, 1);
    // The root has no buttons, so it cannot itself be chosen; cancel_ and confirm_ are set only on
    // deeper levels.
    if (!isRoot(folder_)) {
        auto* bar = new QWidget();
        bar->setObjectName(QStringLiteral("pickerBar"));
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("#pickerBar { background: %1; }").arg(ui::uiTheme().surface.name()));
        auto* row = new QHBoxLayout(bar);
        cancel_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_cancel")));
        confirm_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_confirm")));
        for (QPushButton* button : {cancel_, confirm_}) {
            button->setFlat(true);
            button->setMinimumHeight(44);
        }
        auto* split = new QFrame();
        split->setFrameShape(QFrame::VLine);
        row->addWidget(cancel_, 1);
        row->addWidget(split);
        row->addWidget(confirm_, 1);
        column->addWidget(bar);
        connect(confirm_, &QPushButton::clicked, this, [this] {
            routing::closePage(this, QVariantMap{{kCloseAll, true}, {kSelectId, folder_.id.value_or(QString())}});
        });
        // Sends closeAll without selectId: every level closes, and the opener learns that nothing
        // was picked.
        connect(cancel_, &QPushButton::clicked, this, [this] { routing::closePage(this, QVariantMap{{kCloseAll, true}}); });
    }
    frame_ = new BasePageWidget(titleText(), body, BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    connect(logic_.get(), &FoldPickerLogic::foldersChanged, this, &FoldPickerPage::showFolders);
    connect(list_, &PullToRefreshList::refreshRequested, this, [logic = logic_, id = tag(folder_)] { startDetached(logic->getFoldList(id)); });
    // Comes after the connections, so that the first answer reaches showFolders.
    startDetached(logic_->getFoldList(tag(folder_)));
}

// Looks the controller up by the tag used in the constructor, so the id in folder_ must not change
// during the page's life.
FoldPickerPage::~FoldPickerPage() { DependencyRegistry::instance().remove<FoldPickerLogic>(tag(folder_), RemoveMode::force); }

// A missing and an empty name are treated alike: both show the general prompt.
QString FoldPickerPage::titleText() const {
    const QString name = folder_.fileName.value_or(QString());
    return name.isEmpty() ? iw::tr(QStringLiteral("assistant_file_move_dir_select")) : iw::tr(name);
}

// Runs only after a successful load, so a failed refresh leaves the present rows in place.
void FoldPickerPage::showFolders() {
    QList<QWidget*> rows;
    for (const FolderEntity& child : logic_->folders()) {
        auto* row = new QPushButton(assetIcon(QStringLiteral("assets/images/ic_fold.webp")),
                                    child.fileName ? iw::tr(*child.fileName) : QString());
        row->setIconSize(QSize(32, 32));
        row->setMinimumHeight(52);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: none; border-radius: 8px; background: %1; }")
                               .arg(ui::uiTheme().surface.name()));
        // Captures the folder by value, because a refresh replaces the controller's list while
        // rows made from the old one may still be clicked.
        connect(row, &QPushButton::clicked, this, [this, child] { openChild(child); });
        rows << row;
    }
    list_->setRows(rows, false, 10);
}

void FoldPickerPage::openChild(const FolderEntity& child) {
    QPointer<FoldPickerPage> self(this);
    // The lambda captures nothing on purpose: its closure is gone when this statement ends, while
    // the coroutine goes on. Parameters are copied into the coroutine's frame and survive the
    // wait.
    startDetached([](QPointer<FoldPickerPage> page, FolderEntity folder) -> QCoro::Task<> {
        auto pending = routing::pushFromPageForResult(page, kRoute, QVariant::fromValue(folder));
        const QVariant result = co_await std::move(pending);
        // OK and Cancel close every level: this one passes the outcome on to its opener.
        if (page && result.toMap().value(kCloseAll).toBool()) routing::closePage(page, result);
    }(self, child));
}

}  // namespace iw::assistant
