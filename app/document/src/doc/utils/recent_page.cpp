/*
 * Records the page a file was last read at, without making the caller wait or report an outcome.
 * Where no app database is registered the call does nothing.
 */
#include "document/doc/utils/recent_page.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

namespace iw::document {
namespace {

// Takes its arguments by value because it outlives the caller: the coroutine frame keeps the
// database and the path until the write is done.
QCoro::Task<> addRecent(std::shared_ptr<db::AppDatabase> database, QString path, int page) {
    const db::RecentFileDao recent(database->executor());
    co_await recent.addLocalRecent(std::move(path), page);
}

}  // namespace

void recordRecentPage(const QString& path, int page) {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (!registry.isRegistered<db::AppDatabase>()) return;
    startDetached(addRecent(registry.find<db::AppDatabase>(), path, page));
}

}  // namespace iw::document
