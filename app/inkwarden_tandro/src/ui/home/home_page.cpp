#include "ui/home/home_page.h"

#include "calendar/calendar_app.h"
#include "file_explorer/root_directory_list_widget.h"
#include "knowledge_base/knowledge_home_page.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"
#include "sync/sync_status_service.h"
#include "ui/file_tab/file_tab_logic.h"
#include "ui/file_tab/file_tab_page.h"
#include "ui/home/home_logic.h"
#include "lib_base/ui/keep_alive_wrapper.h"
#include "ui/home/vertical_tabbed_page.h"
#include "ui/sign_in_state.h"
#include "ui/sync_button/sync_button.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::shell {
namespace {

HomePage::ControllerRegistration& registration() {
    static HomePage::ControllerRegistration installed;
    return installed;
}

std::shared_ptr<HomeLogic> homeLogic() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<HomeLogic>() ? registry.find<HomeLogic>() : nullptr;
}

const QStringList& tabsTitles() {
    static const QStringList keys{QStringLiteral("tandro_home_tab_title_file"), QStringLiteral("tandro_home_tab_title_todo"),
                                  QStringLiteral("digest_title")};
    return keys;
}

// Signed out, the file tab has nothing to show: the to-do tab stands in.
int shownTab(int tabIndex, bool signedIn) { return !signedIn && tabIndex == 0 ? 1 : tabIndex; }

}  // namespace

void HomePage::setControllerRegistration(ControllerRegistration registration_) {
    registration() = std::move(registration_);
}

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void HomePage::build() {
    if (registration()) registration()();
    const std::shared_ptr<HomeLogic> home = homeLogic();
    ALog(QStringLiteral("HomePage build isMobile=false isLogin=") + (isLogin() ? QStringLiteral("true") : QStringLiteral("false")) +
         QStringLiteral(" tabIndex=") + QString::number(home ? home->tabIndex() : 0));
    content_ = _buildDesktop();
    layout()->addWidget(content_);
}

void HomePage::rebuild() {
    // The old tabs go first, so the file tab's controller of the new ones is a fresh one.
    delete content_.data();
    tabs_ = nullptr;
    rootPathList_ = nullptr;
    build();
}

bool HomePage::allowPop() {
    const TimePoint now = clock().now();
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - lastBackRequest_) <= kBackGuard) return true;
    lastBackRequest_ = now;
    ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_pop_press_again_hint")));
    return false;
}

QWidget* HomePage::_buildDesktop() {
    const bool signedIn = isLogin();
    const std::shared_ptr<HomeLogic> home = homeLogic();
    // Every tab's content has the home page as its owner from the moment it is made (the tabbed
    // page takes it over later), so a tab that fails to build takes the ones made before it
    // along with the home page.
    QWidget* files = nullptr;
    if (signedIn) {
        files = new QWidget(this);
        auto* row = new QHBoxLayout(files);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* column = new QWidget(files);
        column->setObjectName(QStringLiteral("rootPathColumn"));
        column->setFixedWidth(kRootListWidth);
        column->setAutoFillBackground(true);
        QPalette palette = column->palette();
        palette.setColor(QPalette::Window, ui::uiTheme().onPrimary);
        column->setPalette(palette);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(_buildRootPathList());
        row->addWidget(column);
        row->addWidget(new FileTabPage(files), 1);
    } else {
        files = _buildUnLogin();
    }
    std::vector<QWidget*> contents{new ui::KeepAliveWrapper(files, true, this)};
    contents.push_back(new ui::KeepAliveWrapper(new calendar::CalendarApp(this), true, this));
    contents.push_back(new ui::KeepAliveWrapper(new knowledge_base::KnowledgeHomePage(this), true, this));
    QStringList titles;
    for (const QString& key : tabsTitles()) titles << iw::tr(key);
    auto& registry = DependencyRegistry::instance();
    QWidget* syncButton = nullptr;
    if (signedIn && home && registry.isRegistered<SyncStatusService>())
        syncButton = new SyncButton(registry.find<SyncStatusService>(), home->knowledgeSync());
    const std::weak_ptr<HomeLogic> controller = home;
    tabs_ = new VerticalTabbedPage(titles, contents, shownTab(home ? home->tabIndex() : 0, signedIn),
                                   [controller](int index) {
                                       if (const auto logic = controller.lock()) logic->updateTabIndex(index);
                                   },
                                   syncButton, this);
    if (home) {
        connect(home.get(), &HomeLogic::tabIndexChanged, tabs_,
                [tabs = tabs_, signedIn](int index) { tabs->setCurrentIndex(shownTab(index, signedIn)); });
    }
    return tabs_;
}

QWidget* HomePage::_buildUnLogin() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("unLogin"));
    auto* layout = new QVBoxLayout(box);
    auto* login = new QPushButton(QStringLiteral("Please Login"), box);
    login->setObjectName(QStringLiteral("pleaseLogin"));
    login->setFlat(true);
    login->setCursor(Qt::PointingHandCursor);
    connect(login, &QPushButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) navigator->push(QStringLiteral("/login"));
    });
    layout->addStretch(1);
    layout->addWidget(login, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return box;
}

QWidget* HomePage::_buildRootPathList() {
    auto& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<FileTabLogic>()) registry.put(std::make_shared<FileTabLogic>());
    const std::shared_ptr<FileTabLogic> logic = registry.find<FileTabLogic>();
    auto* list = new file_explorer::RootDirectoryListWidget(&logic->container());
    list->setFolders(logic->rootList());
    connect(logic.get(), &FileTabLogic::rootListChanged, list, [list, weak = std::weak_ptr<FileTabLogic>(logic)] {
        if (const auto current = weak.lock()) list->setFolders(current->rootList());
    });
    rootPathList_ = list;
    return list;
}

}  // namespace iw::shell
