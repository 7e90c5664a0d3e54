#include "new_sync/db/file_sync_updater.h"

#include "new_sync/db/time_util.h"

namespace iw::file_sync {

FileSyncUpdater FileSyncUpdater::create(FileDBStore store, const std::optional<SyncRecord>& record) {
    return FileSyncUpdater(std::move(store), record ? record->toCompanion() : SyncCompanion{});
}

FileSyncUpdater& FileSyncUpdater::setIsFile(std::optional<bool> isFile) {
    if (isFile) entity_.isFile = *isFile;
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setPath(std::optional<QString> path) {
    entity_.path = std::move(path);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setServerId(std::optional<QString> serverId) {
    entity_.serverId = std::move(serverId);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setLastSize(std::optional<std::int64_t> lastSize) {
    entity_.lastSize = lastSize;
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setLastMd5(std::optional<QString> lastMd5) {
    entity_.lastMd5 = std::move(lastMd5);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setEventType(std::optional<db::FileEventType> eventType) {
    entity_.eventType = eventType;
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setLastModified(std::optional<QDateTime> lastModified) {
    entity_.lastModified = std::move(lastModified);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setLastPath(std::optional<QString> lastPath) {
    entity_.lastPath = std::move(lastPath);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setDeletePath(std::optional<QString> deletePath) {
    entity_.deletePath = std::move(deletePath);
    return *this;
}

FileSyncUpdater& FileSyncUpdater::setFile(const LocalEntity& entity) {
    const QString path = relativePath(entity);
    setPath(path);
    setLastPath(path);
    setLastSize(lengthSync(entity));
    setLastModified(lastModifiedSync(entity));
    return setIsFile(entity.isFile());
}

QCoro::Task<std::optional<SyncRecord>> FileSyncUpdater::update() {
    entity_.eventTime = time_util::utcTime();
    entity_.eventType = std::optional<db::FileEventType>(db::FileEventType::cloud);
    return store_.updateOrInsertEntity(entity_);
}

}  // namespace iw::file_sync
