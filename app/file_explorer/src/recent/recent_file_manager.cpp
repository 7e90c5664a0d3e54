/*
 * Connects the recent files list to its database table: watching the rows, moving entries to a new
 * path and removing them by id. Each operation gets its RecentFileDao through the registered
 * AppDatabase, so that database must be registered first.
 */
#include "file_explorer/recent_file_manager.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"

namespace iw::file_explorer {
namespace {

db::RecentFileDao dao() { return DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao(); }

}  // namespace

RecentFileManager& RecentFileManager::instance() {
    static RecentFileManager manager;
    return manager;
}

void RecentFileManager::add(const QString&) {}

std::unique_ptr<db::WatchedQuery> RecentFileManager::watch(ListHandler onList) const {
    // Each delivered set of rows is converted to RecentFile before onList sees it, which keeps the
    // database type out of the callers.
    return dao().getAllRecentWatched([onList = std::move(onList)](const std::vector<db::RecentFile>& rows) {
        std::vector<RecentFile> files;
        files.reserve(rows.size());
        for (const db::RecentFile& row : rows) files.push_back({row.id, row.fileName, row.pageNo, row.updateTime});
        onList(files);
    });
}

// Returns without waiting for the update; a caller that needs it finished awaits updatePathNow.
void RecentFileManager::updatePath(const FileEntity& entity, const QString& newPath) const {
    startDetached(updatePathNow(entity, newPath));
}

// The arguments are copies, so they stay valid across the suspension. Both paths become keys
// first, and a directory goes through updateRecentDir, any other entity through updateRecentPath.
QCoro::Task<> RecentFileManager::updatePathNow(FileEntity entity, QString newPath) const {
    const db::RecentFileDao recent = dao();
    const QString oldKey = db::RecentFileDao::keyOf(entity.path());
    const QString newKey = db::RecentFileDao::keyOf(newPath);
    if (entity.isDirectory()) {
        QCoro::Task<std::int64_t> moving = recent.updateRecentDir(oldKey, newKey);
        co_await std::move(moving);
        co_return;
    }
    QCoro::Task<> moving = recent.updateRecentPath(oldKey, newKey);
    co_await std::move(moving);
}

QCoro::Task<> RecentFileManager::removeIds(QStringList ids) const {
    QCoro::Task<> removing = dao().removeRecent(std::move(ids));
    co_await std::move(removing);
}

}  // namespace iw::file_explorer
