#include "knowledge_base/knowledge_home_page.h"

#include "knowledge_base/components/desktop_app_bar.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/category/category_page.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"

#include "lib_base/ui/keep_alive_wrapper.h"
#include "lib_base/ui/stand_in_page.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// A tab's keyboard scope: a focusable frame around the tab's page.
QWidget* scopeAround(QWidget* page, const QString& name) {
    auto* scope = new QWidget;
    scope->setObjectName(name);
    scope->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(scope);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::KeepAliveWrapper(page));
    return scope;
}

// The source tab until its screens are built: its app bar over the stand-in page.
QWidget* sourceStandIn(TabController* tabController) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(buildDesktopAppBar(tabController, 1));
    column->addWidget(new ui::StandInPage(QStringLiteral("SourcePage"), routing::parseRoute(QStringLiteral("/knowledge_base/home"))), 1);
    return page;
}

}  // namespace

KnowledgeHomePage::KnowledgeHomePage(QWidget* parent) : QWidget(parent), tabs_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("knowledgeHomePage"));
    DependencyRegistry& registry = DependencyRegistry::instance();
    const std::shared_ptr<KnowledgeHomeLogic> home = registry.put(std::make_shared<KnowledgeHomeLogic>(DatabaseRepo::instance()),
                                                                   {.tag = {}, .permanence = Permanence::permanent});
    QWidget* category = scopeAround(new CategoryPage(&home->tabController), QStringLiteral("categoryScope"));
    QWidget* source = scopeAround(sourceStandIn(&home->tabController), QStringLiteral("sourceScope"));
    home->categoryScope = category;
    home->sourceScope = source;
    tabs_->addWidget(category);
    tabs_->addWidget(source);
    tabs_->setCurrentIndex(home->tabController.index());
    // The home's own focus request ran before the tab showed; ask again once it shows.
    connect(&home->tabController, &TabController::indexChanged, tabs_, [this, home = home.get()](int index) {
        tabs_->setCurrentIndex(index);
        home->onTabChange();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
}

}  // namespace iw::knowledge_base
