// What a step may leave in its record. A record tied to a server id tells the next run that the
// item at its path and the cloud entry of that id are one item: where that is not so at the
// moment of writing, the next run would read the difference as a change the user made (a file
// gone from disk reads as a local delete, and the cloud copy would go too). The steps that bring
// an item across or move it therefore write through writeSyncedRecord, which unties a record
// they cannot show to hold: the next run then sees the item as new on the side that has it.

#include "new_sync/task/single_sync_task.h"

#include "new_sync/db/db_data_extension.h"
#include "new_sync/db/file_sync_updater.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

namespace iw::file_sync {
namespace {

bool readsUnchanged(const SyncRecord& record, const LocalItemState& local) {
    const db::FileEventType kind = parseLocalFile(record, local, false);
    return kind != db::FileEventType::modify && kind != db::FileEventType::moveModify;
}

}  // namespace

QCoro::Task<> SingleSyncTask::writeSyncedRecord(FileSyncUpdater& updater) {
    co_await writeRecord(updater);
    co_await keepRecordTrue();
}

QCoro::Task<QString> SingleSyncTask::untruthOf(const SyncRecord& record) {
    if (!hasSyncRecord(record) || !record.path || record.path->isEmpty() || isRootSelectedDir(record.path)) co_return QString();
    const LocalItemState local = readLocalState(record);
    if (!local.exists) co_return QStringLiteral("nothing of its kind on disk at its path");
    // A file whose size or time differ from the record's reads as changed here, which the next
    // run uploads; one that reads unchanged must hold the content the record names.
    if (record.isFile && readsUnchanged(record, local)) {
        const QString md5 = co_await _getMd5(*record.path, false);
        if (md5 != record.lastMd5) co_return QStringLiteral("the file on disk holds other content (") + md5 + QLatin1Char(')');
    }
    const std::optional<CloudResult> seen =
        cloudEntry_ && cloudEntry_->serverId == record.serverId ? cloudEntry_ : listing_->find(*record.serverId);
    if (!seen) co_return QStringLiteral("no cloud entry of its id in view");
    if (seen->isFile && *seen->isFile != record.isFile) co_return QStringLiteral("the cloud entry of its id is of another kind");
    co_return QString();
}

QCoro::Task<> SingleSyncTask::keepRecordTrue() {
    if (!record_) co_return;
    const QString untrue = co_await untruthOf(*record_);
    if (untrue.isEmpty()) co_return;
    ALog(QStringLiteral("record left without its cloud tie: ") + untrue + QStringLiteral(": ") + record_->toString(), ALogMode::warning);
    SyncRecord untied = *record_;
    untied.serverId = QString();
    untied.lastMd5.reset();
    record_ = co_await store()->update(untied);
}

}  // namespace iw::file_sync
