/*
 * Builds the home of the knowledge base as a stack of two tabs, category and source. One tab
 * controller, held by the home logic, drives both. The logic is registered before the pages are
 * made, because they take its controller and CategoryPage looks the logic up in the registry.
 */
#include "knowledge_base/knowledge_home_page.h"

#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/category/category_page.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/source/source_page.h"

#include "lib_base/ui/keep_alive_wrapper.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// A tab's keyboard scope: a focusable frame around the tab's page.
QWidget* scopeAround(QWidget* page, const QString& name) {
    // Made without a parent; adding it to the stack gives it one, which then owns it.
    auto* scope = new QWidget;
    scope->setObjectName(name);
    scope->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(scope);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::KeepAliveWrapper(page));
    return scope;
}

}  // namespace

KnowledgeHomePage::KnowledgeHomePage(QWidget* parent) : QWidget(parent), tabs_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("knowledgeHomePage"));
    DependencyRegistry& registry = DependencyRegistry::instance();
    const std::shared_ptr<KnowledgeHomeLogic> home = registry.put(std::make_shared<KnowledgeHomeLogic>(DatabaseRepo::instance()),
                                                                   {.tag = {}, .permanence = Permanence::permanent});
    QWidget* category = scopeAround(new CategoryPage(&home->tabController), QStringLiteral("categoryScope"));
    QWidget* source = scopeAround(new SourcePage(&home->tabController), QStringLiteral("sourceScope"));
    home->categoryScope = category;
    home->sourceScope = source;
    tabs_->addWidget(category);
    tabs_->addWidget(source);
    // The signal below reports later changes only, so the present index is copied here.
    tabs_->setCurrentIndex(home->tabController.index());
    // The home's own focus request ran before the tab showed; ask again once it shows.
    connect(&home->tabController, &TabController::indexChanged, tabs_, [this, home = home.get()](int index) {
        // home is a raw pointer because the sender is a member of the logic: a shared pointer kept
        // in that connection would hold the logic alive.
        tabs_->setCurrentIndex(index);
        home->onTabChange();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
}

}  // namespace iw::knowledge_base
