/*
 * Adapts the knowledge package's process-wide watcher and database repository to the interfaces
 * the home controller holds. The adapters keep no state of their own, so one shared object of
 * each, made at the first request, serves all callers.
 */
#include "services/knowledge_store_services.h"

#include "knowledge_base/core/services/file_rename_listen.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"

#include "lib_base/dependency_registry.h"

namespace iw::shell {
namespace {

class StoreFileWatcher final : public DocumentFileWatcher {
public:
    // The qualified name matters: the unqualified DocumentFileWatcher is the interface this class
    // implements.
    void startListen() override { knowledge_base::DocumentFileWatcher::instance().startListen(); }
    void stopListen() override { knowledge_base::DocumentFileWatcher::instance().stopListen(); }
};

class StoreBinding final : public KnowledgeStore {
public:
    void refreshDatabase() override { knowledge_base::DatabaseRepo::instance().init(); }
    // The knowledge tab's shared state after a user change, once the tab has made it.
    void refreshHome() override {
        DependencyRegistry& registry = DependencyRegistry::instance();
        // The check comes before find, so a user change before the tab has made its logic does
        // nothing here.
        if (registry.isRegistered<knowledge_base::KnowledgeHomeLogic>()) registry.find<knowledge_base::KnowledgeHomeLogic>()->refreshUser();
    }
};

}  // namespace

std::shared_ptr<DocumentFileWatcher> processDocumentFileWatcher() {
    static const auto watcher = std::make_shared<StoreFileWatcher>();
    return watcher;
}

std::shared_ptr<KnowledgeStore> processKnowledgeStore() {
    static const auto store = std::make_shared<StoreBinding>();
    return store;
}

}  // namespace iw::shell
