/*
 * Stores a note's path and page number through the app database's recent-file DAO, and looks up an
 * upgraded note by path, handing out an entity, or nullopt when there is no row.
 */
#include <plugin_note/data/database/db_datasource.h>

#include <lib_base/database/app_database.h>
#include <lib_base/database/recent_file_dao.h>
#include <lib_base/dependency_registry.h>

namespace iw::note {

QCoro::Task<> DBDatasource::saveFinalNotePage(QString notePath, int pageNum) {
    const auto database = DependencyRegistry::instance().find<db::AppDatabase>();
    const db::RecentFileDao recent(database->executor());
    // database and recent live in this coroutine's frame, so they outlast the awaited write.
    QCoro::Task<std::int64_t> recording = recent.addLocalRecent(notePath, pageNum);
    co_await std::move(recording);
}

QCoro::Task<std::optional<UpgradedNoteEntity>> DBRepositoryImpl::getUpgradedNoteBypath(QString notePath) {
    QCoro::Task<std::optional<UpgradedNoteData>> reading = source_->getUpgradedNoteBypath(std::move(notePath));
    const std::optional<UpgradedNoteData> row = co_await std::move(reading);
    if (!row) co_return std::nullopt;
    co_return row->toEntity();
}

}  // namespace iw::note
