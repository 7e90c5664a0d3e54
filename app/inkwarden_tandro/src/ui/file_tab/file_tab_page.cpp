/*
 * Ties the life of the registered FileTabLogic to the page and lays the file browser over its
 * container.
 */
#include "ui/file_tab/file_tab_page.h"

#include "file_explorer/file_explorer.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "ui/file_tab/file_tab_logic.h"

#include <QVBoxLayout>

namespace iw::shell {

FileTabPage::FileTabPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileTabPage"));
    auto& registry = DependencyRegistry::instance();
    logic_ = registry.put(std::make_shared<FileTabLogic>());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // browser_ stays null on this path, while logic_ is already set and the destructor still
    // removes it.
    if (!registry.isRegistered<db::AppDatabase>()) return;
    browser_ = new file_explorer::FileExplorer(&logic_->container(), this);
    layout->addWidget(browser_);
}

FileTabPage::~FileTabPage() {
    auto& registry = DependencyRegistry::instance();
    // The identity check spares a different FileTabLogic that was registered after this page took
    // its own.
    if (registry.isRegistered<FileTabLogic>() && registry.find<FileTabLogic>() == logic_) registry.remove<FileTabLogic>();
}

}  // namespace iw::shell
