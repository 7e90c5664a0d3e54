/*
 * Asks for the cache manager's singleton, so it exists at the latest after this step.
 */
#include "services/knowledge_cache_startup.h"

#include "knowledge_base/sync/core/knowledge_cache_manager.h"

namespace iw::shell {

QCoro::Task<> KnowledgeCacheStartup::start() {
    knowledge_base::KnowledgeCacheManager::instance();
    co_return;
}

}  // namespace iw::shell
