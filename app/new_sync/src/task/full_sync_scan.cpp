// The full sync's scan of the local roots into the store, and the guard of the sync folder
// around it: nothing the run does may turn a missing, unmounted or swapped sync folder into
// deletions.

#include "new_sync/task/full_sync_task.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/sync_directory/sync_directory_service.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace iw::file_sync {
namespace {

QString join(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// What a scan of one root found: the entities for the store, the record form of each, and what
// each one's stat said by its record path.
struct ScannedRoot {
    std::vector<LocalEntity> entities;
    std::vector<QString> recordPaths;  // of each entity; empty for one without a record form
    QHash<QString, EntryInfo> infos;
};

// Everything below the root folder, links followed, each folder visited once by its identity so
// a link loop ends. The record paths are made on the way down: the root folder's name, then
// each name joined with "\"; below a name holding "\" there is no record form. Blocking; runs
// on a worker.
ScannedRoot listFollowingLinks(const QString& folder, const QString& rootName) {
    ScannedRoot found;
    QSet<QPair<quint64, quint64>> seen;
    const EntryInfo top = fileSystemOps().stat(folder, LinkMode::follow);
    seen.insert({static_cast<quint64>(top.device), static_cast<quint64>(top.inode)});
    const QString topRecord = normalizePath(rootName);
    found.entities.push_back(LocalEntity{folder, LocalEntity::Kind::directory});
    found.recordPaths.push_back(topRecord);
    found.infos.insert(topRecord, top);
    std::vector<std::pair<QString, QString>> pending{{folder, topRecord}};  // disk path, record path
    while (!pending.empty()) {
        const auto [current, currentRecord] = std::move(pending.back());
        pending.pop_back();
        for (const DirEntry& entry : fileSystemOps().list(current)) {
            const QString path = join(current, entry.name);
            const EntryInfo info = fileSystemOps().stat(path, LinkMode::follow);
            const bool isFile = info.type == EntryType::file;
            if (!isFile && info.type != EntryType::directory) continue;
            if (!isFile) {
                if (seen.contains({static_cast<quint64>(info.device), static_cast<quint64>(info.inode)})) continue;
                seen.insert({static_cast<quint64>(info.device), static_cast<quint64>(info.inode)});
            }
            QString record;
            if (!currentRecord.isEmpty() && !entry.name.contains(u'\\')) record = normalizePath(currentRecord + u'\\' + entry.name);
            found.entities.push_back(LocalEntity{path, isFile ? LocalEntity::Kind::file : LocalEntity::Kind::directory});
            found.recordPaths.push_back(record);
            if (!record.isEmpty()) found.infos.insert(record, info);
            if (!isFile) pending.emplace_back(path, record);
        }
    }
    return found;
}

// The root folders (names below root), each followed by everything listed below it, one after
// the other on one worker.
QCoro::Task<std::vector<ScannedRoot>> scanRoots(QString root, QStringList names) {
    QFuture<std::vector<ScannedRoot>> listing = QtConcurrent::run([root, names] {
        std::vector<ScannedRoot> found;
        for (const QString& name : names) found.push_back(listFollowingLinks(join(root, name), name));
        return found;
    });
    std::vector<ScannedRoot> scanned = co_await listing;
    co_return scanned;
}

// Some entry below a root folder that the ignore rules keep.
bool holdsAnyEntry(const QString& root) {
    for (const QString& name : localRoots()) {
        const QString folder = join(root, name);
        if (fileSystemOps().stat(folder, LinkMode::follow).type != EntryType::directory) continue;
        for (const DirEntry& entry : fileSystemOps().list(folder)) {
            if (!isFilter(name + QLatin1Char('\\') + entry.name)) return true;
        }
    }
    return false;
}

}  // namespace

void FullSyncTask::failPathIllegal() const {
    ALog(QStringLiteral("FullSyncTask sync directory unusable: ") + root_, ALogMode::warning);
    throw SyncException(ErrorCode::PATH_ILLEGAL, std::nullopt, root_);
}

std::vector<FullSyncTask::FolderId> FullSyncTask::folderIds() const {
    std::vector<FolderId> ids;
    QStringList folders{root_};
    for (const QString& name : localRoots()) folders << join(root_, name);
    for (const QString& folder : folders) {
        EntryInfo info;
        try {
            info = fileSystemOps().stat(folder, LinkMode::follow);
        } catch (const FileSystemError&) {
            info = EntryInfo{};
        }
        FolderId id;
        if (info.type == EntryType::directory) id = FolderId{true, info.device, info.inode};
        ids.push_back(id);
    }
    return ids;
}

void FullSyncTask::checkSyncFolder(const char* phase) const {
    const std::vector<FolderId> now = folderIds();
    for (std::size_t i = 0; i < startIds_.size() && i < now.size(); ++i) {
        // A folder that was there at the scan's start must still be the same folder.
        if (startIds_[i].exists && now[i] != startIds_[i]) {
            ALog(QStringLiteral("FullSyncTask sync directory changed before ") + QString::fromLatin1(phase), ALogMode::warning);
            failPathIllegal();
        }
    }
}

const EntryInfo* FullSyncTask::scannedInfo(const QString& path) const {
    for (const auto& [rootName, infos] : scanned_) {
        if (!path.startsWith(rootName) || (path.size() > rootName.size() && path[rootName.size()] != u'\\')) continue;
        const auto seen = infos.constFind(path);
        return seen == infos.cend() ? nullptr : &seen.value();
    }
    return nullptr;
}

QCoro::Task<> FullSyncTask::_scanFilesAndDb() {
    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb()"));
    scanned_.clear();
    scanRecords_.reset();
    seenAt_.clear();
    root_ = rootPathIfSet().value_or(QString());
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<SyncDirectoryService>()) {
        const std::shared_ptr<SyncDirectoryService> directory = registry.find<SyncDirectoryService>();
        co_await directory->refreshHealth();
        if (!directory->canSync()) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() aborted: sync directory unavailable"), ALogMode::warning);
            failPathIllegal();
        }
    }
    if (root_.isEmpty()) failPathIllegal();
    try {
        if (fileSystemOps().stat(root_, LinkMode::follow).type != EntryType::directory) failPathIllegal();
        (void)fileSystemOps().list(root_);
    } catch (const FileSystemError&) {
        failPathIllegal();
    }
    // An empty sync folder while records below the roots carry server ids is an unmounted or
    // replaced folder, not a deletion of everything.
    bool empty = false;
    try {
        empty = !holdsAnyEntry(root_);
    } catch (const FileSystemError&) {
        failPathIllegal();
    }
    if (empty) {
        const SyncRecords known = co_await store()->getAll();
        for (const SyncRecord& record : known) {
            const std::optional<QString> place = record.path ? record.path : record.deletePath;
            if (record.serverId && !record.serverId->isEmpty() && place && !isRootSelectedDir(place) && containerInSelectedDir(place)) {
                failPathIllegal();
            }
        }
    }
    startIds_ = folderIds();

    // Every root is scanned first, then all go to the store together, so the stored records are
    // repaired and read once for all of them; that read runs while the roots are scanned. The
    // store may ask for one more scan.
    std::optional<FileDBStore::MarkedRecords> stored;
    for (int pass = 0; pass < 2; ++pass) {
        QCoro::Task<FileDBStore::PreparedRecords> preparing = store()->prepareInitData();
        scanned_.clear();
        QStringList present;
        for (const QString& name : localRoots()) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() ") + name);
            abortIfCancelled();
            if (fileSystemOps().stat(join(root_, name), LinkMode::follow).type != EntryType::directory) {
                ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() skip missing dir: ") + name, ALogMode::warning);
                continue;
            }
            present << name;
        }
        std::vector<ScannedRoot> found = co_await scanRoots(root_, present);
        abortIfCancelled();
        std::vector<FileDBStore::RootScan> scans;
        for (qsizetype i = 0; i < present.size(); ++i) {
            scanned_.emplace_back(normalizePath(present[i]), std::move(found[i].infos));
            scans.push_back(FileDBStore::RootScan{std::move(found[i].entities), present[i], std::move(found[i].recordPaths)});
        }
        FileDBStore::PreparedRecords prepared = co_await std::move(preparing);
        FileDBStore::InitResult result = co_await store()->initData(std::move(scans), std::move(prepared));
        stored = std::move(result.records);
        if (!result.again) break;
    }
    db::setIsNewDatabase(false);

    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() isMobile"));
    // Both passes work on one read (the store's, when it wrote nothing): the first only deletes
    // records, which the second passes by. A record is logged when a pass acts on it; a line per
    // record would cost more than the scan.
    FileDBStore::MarkedRecords read;
    if (stored) read = std::move(*stored);
    else read = co_await store()->getAllMarked();
    SyncRecords& records = read.records;
    QSet<std::int64_t> removed;
    for (const SyncRecord& record : records) {
        bool remove = false;
        if (!record.path) {
            if (record.deletePath.value_or(QString()).isEmpty()) {
                remove = true;
            } else if (isEditorLockOrTempPath(*record.deletePath)) {
                ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered delete record: ") + *record.deletePath);
                remove = true;
            }
        } else if (!record.path->isEmpty() && isEditorLockOrTempPath(*record.path)) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered record: ") + *record.path);
            remove = true;
        } else if (!containerInSelectedDir(record.path)) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() isInRoot = false  delete"));
            remove = true;
        }
        if (remove) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() value ") + record.path.value_or(QStringLiteral("null")) + QStringLiteral(" "));
            ALog(QStringLiteral("delete:%1").arg(record.id));
            co_await store()->deleteById(record.id);
            removed.insert(record.id);
        }
    }
    if (!removed.isEmpty()) std::erase_if(records, [&removed](const SyncRecord& r) { return removed.contains(r.id); });

    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() !isMobile"));
    // The second pass turns vanished items into local deletions: the folder must be the one
    // the scan read.
    checkSyncFolder("the second pass");
    removed.clear();
    SyncRecords vanished;
    seenAt_.assign(records.size(), nullptr);
    for (std::size_t at = 0; at < records.size(); ++at) {
        const SyncRecord& record = records[at];
        const QString path = record.path.value_or(QString());
        const bool lockPath = !path.isEmpty() && isEditorLockOrTempPath(path);
        const bool lockDelete = !record.deletePath.value_or(QString()).isEmpty() && isEditorLockOrTempPath(*record.deletePath);
        if (lockPath || lockDelete) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered record: path=") + path + QStringLiteral(" deletePath=") +
                 record.deletePath.value_or(QString()));
            ALog(QStringLiteral("delete:%1").arg(record.id));
            co_await store()->deleteById(record.id);
            removed.insert(record.id);
            continue;
        }
        if (path.isEmpty() || isRootSelectedDir(path)) continue;
        EntryInfo info;
        if (const EntryInfo* seen = scannedInfo(path)) {
            info = *seen;
            seenAt_[at] = seen;
        } else {
            try {
                info = fileSystemOps().stat(absolutePath(path), LinkMode::follow);
            } catch (const FileSystemError&) {
                throw SyncException(ErrorCode::UNKNOWN, path,
                                    record.isFile ? QStringLiteral("Cannot check existence of file") : QStringLiteral("Exists failed"));
            }
        }
        const bool exists = record.isFile ? info.type == EntryType::file : info.type == EntryType::directory;
        if (exists) continue;
        vanished.push_back(record);
    }
    std::erase_if(records, [&removed](const SyncRecord& r) { return removed.contains(r.id); });
    // A synced file moved while the program was closed is found again by name and content, so
    // it moves in the cloud instead of being deleted there and uploaded anew.
    const bool changed = !vanished.empty();
    SyncRecords unpaired;
    if (changed) unpaired = co_await adoptMovesWhileClosed(std::move(vanished), records);
    for (const SyncRecord& record : unpaired) {
        ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() value ") + *record.path + QStringLiteral(" ") + absolutePath(*record.path) +
             QStringLiteral(" ") + (record.isFile ? QStringLiteral("true") : QStringLiteral("false")));
        SyncRecord gone = record;
        gone.deletePath = record.path;
        gone.path.reset();
        co_await store()->update(gone);
    }
    // Records read before the second pass changed some are read again and purged; the passes
    // left no filtered record in a read they did not change, which the classification takes
    // unless something was written since.
    if (!changed) {
        if (!removed.isEmpty()) seenAt_.clear();  // the positions moved
        scanRecords_ = std::move(read);
        co_return;
    }
    scanRecords_.reset();
    seenAt_.clear();
    SyncRecords again = co_await store()->getAll();
    const std::int64_t purged = co_await store()->purgeFilteredRecords(std::move(again));
    if (purged > 0) ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purged %1 filtered db records").arg(purged));
}

QCoro::Task<SyncRecords> FullSyncTask::adoptMovesWhileClosed(SyncRecords vanished, SyncRecords scanned) {
    const auto nameOf = [](const QString& path) { return path.section(QLatin1Char('\\'), -1); };
    // New files the scan found: a record without a server id.
    std::vector<const SyncRecord*> fresh;
    for (const SyncRecord& record : scanned) {
        if (record.isFile && record.path && !record.path->isEmpty() && !hasSyncRecord(record)) fresh.push_back(&record);
    }
    QSet<std::int64_t> claimed;
    SyncRecords unpaired;
    const auto folderStays = [](const QString& path) {
        try {
            return fileSystemOps().stat(absolutePath(path.section(QLatin1Char('\\'), 0, -2)), LinkMode::follow).type == EntryType::directory;
        } catch (const FileSystemError&) {
            return false;
        }
    };
    for (const SyncRecord& gone : vanished) {
        // A file whose folder vanished too goes with that folder's cloud deletion, which runs
        // before the moves: it is not paired.
        const bool synced = gone.isFile && hasSyncRecord(gone) && gone.lastSize && gone.lastMd5 && !gone.lastMd5->isEmpty() &&
                            folderStays(*gone.path);
        std::vector<const SyncRecord*> matches;
        for (const SyncRecord* candidate : fresh) {
            if (!synced || claimed.contains(candidate->id) || nameOf(*candidate->path) != nameOf(*gone.path)) continue;
            EntryInfo info;
            try {
                info = fileSystemOps().stat(absolutePath(*candidate->path), LinkMode::follow);
            } catch (const FileSystemError&) {
                continue;
            }
            if (info.type != EntryType::file || info.size != *gone.lastSize) continue;
            QCoro::Task<QString> hashing = cloudMgr()->getMD5(*candidate->path);
            const QString md5 = co_await std::move(hashing);
            if (md5 == *gone.lastMd5) matches.push_back(candidate);
        }
        // Only a single match is taken: with two files of that name and content neither is
        // guessed, and both sides keep the delete and the new upload.
        if (matches.size() != 1) {
            unpaired.push_back(gone);
            continue;
        }
        SyncRecord moved = *matches.front();
        claimed.insert(moved.id);
        ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() moved while closed: ") + *gone.path + QStringLiteral(" -> ") + *moved.path);
        moved.serverId = gone.serverId;
        moved.lastPath = gone.lastPath && !gone.lastPath->isEmpty() ? gone.lastPath : gone.path;
        moved.lastMd5 = gone.lastMd5;
        moved.lastSize = gone.lastSize;
        moved.lastModified = lastModifiedSync(createFromPath(absolutePath(*moved.path), true));
        moved.serverPath = gone.serverPath;
        moved.eventType = db::FileEventType::move;
        co_await store()->deleteById(gone.id);
        co_await store()->update(moved);
    }
    co_return unpaired;
}

}  // namespace iw::file_sync
