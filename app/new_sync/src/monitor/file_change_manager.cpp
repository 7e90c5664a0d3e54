#include "new_sync/monitor/file_change_manager.h"

#include "new_sync/db/time_util.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/sync_directory_globals.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>

namespace iw::file_sync {
namespace {

// The record without its path, marked deleted from the path it had.
SyncRecord deletedCopy(SyncRecord record, const QString& formerPath) {
    record.path.reset();
    record.deletePath = formerPath;
    record.lastModified = time_util::utcTime();
    record.eventType = db::FileEventType::delete_;
    return record;
}

// Whether a move the watcher reports cannot be taken as the move of the record at from. The
// watcher pairs a delete and a create in one folder (or the only ones) as a rename, which may
// pair items of two kinds (a file's record and a new folder): never a rename. And a renamed file
// may be written before its move is handled: when the file at to cannot be shown to hold the
// record's synced version (other bytes, or none: moved on or gone before this runs), moving the
// record would let the next sync write other bytes over the cloud file of the old ones, which
// would go without a trace instead of to the recycle bin.
QCoro::Task<bool> notTheRecordsMove(QString from, QString to, bool toFolder) {
    const std::optional<SyncRecord> source = co_await FileDBStore::current().get(from);
    if (!source) co_return false;
    if (source->isFile == toFolder) co_return true;
    if (!source->isFile || source->lastMd5.value_or(QString()).isEmpty()) co_return false;
    QString movedMd5;
    try {
        QCoro::Task<QString> hashing = getMD5ByStream(createFromPath(absolutePath(to), true));
        movedMd5 = co_await std::move(hashing);
    } catch (const std::exception&) {
        co_return true;  // unreadable now: not shown to be the same file
    }
    co_return movedMd5 != *source->lastMd5;
}

}  // namespace

QCoro::Task<std::optional<SyncRecord>> PCFileChangeImpl::onCreated(QString path, bool isFile) {
    const SyncRecord record = co_await store_.updateOrInsert(std::move(path), db::FileEventType::create, isFile);
    co_return record;
}

QCoro::Task<std::optional<SyncRecord>> PCFileChangeImpl::onModify(QString path) {
    const SyncRecord record = co_await store_.updateOrInsert(std::move(path), db::FileEventType::modify, true);
    co_return record;
}

QCoro::Task<std::optional<SyncRecord>> PCFileChangeImpl::onMoved(QString from, QString to) {
    const SyncRecord record = co_await store_.onMovedTo(std::move(from), std::move(to), time_util::utcTime(), false);
    co_return record;
}

QCoro::Task<std::optional<SyncRecord>> PCFileChangeImpl::onDeleted(QString path) {
    const std::optional<SyncRecord> known = co_await store_.get(path);
    if (!known) co_return std::nullopt;
    if (!known->isFile) {
        const SyncRecords children = co_await store_.getChildrenByPath(path);
        for (const SyncRecord& child : children) co_await store_.update(deletedCopy(child, child.path.value_or(QString())));
    }
    const SyncRecord deleted = co_await store_.update(deletedCopy(*known, path));
    co_return deleted;
}

FileChangeManager& FileChangeManager::instance() {
    static FileChangeManager manager;
    return manager;
}

std::unique_ptr<IFileChangedListener> FileChangeManager::changedListener() {
    return std::make_unique<PCFileChangeImpl>(FileDBStore::current());
}

QCoro::Task<> FileChangeManager::addFileChangeEvent(WatchEvent event) {
    const QFuture<void> previous = lastTurn_;
    const auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    lastTurn_ = turn->future();
    if (previous.isValid() && !previous.isFinished()) co_await previous;
    std::exception_ptr failure;
    try {
        co_await handle(std::move(event));
    } catch (...) {
        failure = std::current_exception();
    }
    turn->finish();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> FileChangeManager::handle(WatchEvent event) {
    if (syncDirectoryMigrating) co_return;
    if (isEditorLockOrTempPath(event.path)) co_return;
    if (event.kind == WatchEvent::Kind::move && isEditorLockOrTempPath(event.destination)) co_return;
    ALog(QStringLiteral("file change ") + event.toString());
    if (event.kind == WatchEvent::Kind::move) {
        QCoro::Task<bool> checking = notTheRecordsMove(event.path, event.destination, event.isDirectory);
        if (co_await std::move(checking)) {
            ALog(QStringLiteral("file change: another kind or other content at the target, a delete and a create"));
            QCoro::Task<> deleted = handle(WatchEvent::remove(event.path));
            co_await std::move(deleted);
            QCoro::Task<> created = handle(WatchEvent::create(event.destination, event.isDirectory));
            co_await std::move(created);
            co_return;
        }
    }

    const std::unique_ptr<IFileChangedListener> listener = changedListener();
    std::optional<SyncRecord> record;
    switch (event.kind) {
    case WatchEvent::Kind::create: record = co_await listener->onCreated(event.path, !event.isDirectory); break;
    case WatchEvent::Kind::delete_: record = co_await listener->onDeleted(event.path); break;
    case WatchEvent::Kind::move: record = co_await listener->onMoved(event.path, event.destination); break;
    case WatchEvent::Kind::modify: record = co_await listener->onModify(event.path); break;
    }
    if (record) events_.add(*record);
}

}  // namespace iw::file_sync
