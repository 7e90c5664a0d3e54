#include "services/knowledge_store_services.h"

#include "knowledge_base/core/services/file_rename_listen.h"
#include "knowledge_base/data/repositories/database_repo.h"

namespace iw::shell {
namespace {

class StoreFileWatcher final : public DocumentFileWatcher {
public:
    void startListen() override { knowledge_base::DocumentFileWatcher::instance().startListen(); }
    void stopListen() override { knowledge_base::DocumentFileWatcher::instance().stopListen(); }
};

class StoreBinding final : public KnowledgeStore {
public:
    void refreshDatabase() override { knowledge_base::DatabaseRepo::instance().init(); }
    void refreshHome() override {}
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
