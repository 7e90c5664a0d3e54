// The full sync's scan of the local roots into the store, and the guard of the sync folder
// around it: nothing the run does may turn a missing, unmounted or swapped sync folder into
// deletions.

#include "new_sync/task/full_sync_task.h"

#include "task/pool_slices.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/sync_directory/sync_directory_service.h"

#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace iw::file_sync {
namespace {

// The two texts with the separator between, made in one allocation: the scan makes two such
// paths for every entry.
QString joined(const QString& folder, QChar separator, const QString& name) {
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(separator).append(name);
    return path;
}

QString join(const QString& folder, const QString& name) { return joined(folder, QLatin1Char('/'), name); }

// What a scan of one root found: the entities for the store, and the record form and the stat
// of each.
struct ScannedRoot {
    std::vector<LocalEntity> entities;
    std::vector<QString> recordPaths;  // of each entity; empty for one without a record form
    std::vector<EntryInfo> infos;      // of each entity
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
    found.entities.push_back(LocalEntity{folder, LocalEntity::Kind::directory});
    found.recordPaths.push_back(normalizePath(rootName));
    found.infos.push_back(top);
    std::vector<std::pair<QString, QString>> pending{{folder, found.recordPaths.front()}};  // disk path, record path
    while (!pending.empty()) {
        const auto [current, currentRecord] = std::move(pending.back());
        pending.pop_back();
        for (ListedEntry& entry : fileSystemOps().listWithInfo(current, LinkMode::follow)) {
            const EntryInfo& info = entry.info;
            const bool isFile = info.type == EntryType::file;
            if (!isFile && info.type != EntryType::directory) continue;
            if (!isFile) {
                if (seen.contains({static_cast<quint64>(info.device), static_cast<quint64>(info.inode)})) continue;
                seen.insert({static_cast<quint64>(info.device), static_cast<quint64>(info.inode)});
            }
            QString path = join(current, entry.name);
            QString record;
            if (!currentRecord.isEmpty() && !entry.name.contains(u'\\')) record = normalizePath(joined(currentRecord, u'\\', entry.name));
            if (!isFile) pending.emplace_back(path, record);
            found.entities.push_back(LocalEntity{std::move(path), isFile ? LocalEntity::Kind::file : LocalEntity::Kind::directory});
            found.recordPaths.push_back(std::move(record));
            found.infos.push_back(info);
        }
    }
    return found;
}

// The scan's one worker: the roots are scanned one after the other, never beside each other.
QThreadPool& scanWorker() {
    static QThreadPool pool;
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(once);
    return pool;
}

// The root folders (names below root), each followed by everything listed below it, one after
// the other on one worker; each root's future is ready as soon as that root is done.
std::vector<QFuture<ScannedRoot>> scanRoots(const QString& root, const QStringList& names) {
    std::vector<QFuture<ScannedRoot>> scanning;
    for (const QString& name : names) {
        scanning.push_back(QtConcurrent::run(&scanWorker(), [folder = join(root, name), name] { return listFollowingLinks(folder, name); }));
    }
    return scanning;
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

const EntryInfo* FullSyncTask::scannedInfo(const QString& path) {
    const auto pathAt = [this](std::size_t at) -> const QString& { return scannedPaths_[at]; };
    if (!scannedByPath_) {
        scannedByPath_.emplace(scannedPaths_.size());
        for (std::size_t at = 0; at < scannedPaths_.size(); ++at)
            if (!scannedPaths_[at].isEmpty()) scannedByPath_->insert(scannedPaths_[at], at, pathAt);
    }
    const std::size_t at = path.isEmpty() ? TextIndex::npos : scannedByPath_->find(path, pathAt);
    return at == TextIndex::npos ? nullptr : &scannedInfos_[at];
}

void FullSyncTask::eraseRemoved(SyncRecords& records, const QSet<std::int64_t>& removed) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < records.size(); ++at) {
        if (removed.contains(records[at].id)) continue;
        if (kept != at) {
            records[kept] = std::move(records[at]);
            if (at < facts_.size()) facts_[kept] = facts_[at];
        }
        ++kept;
    }
    records.resize(kept);
    if (facts_.size() > kept) facts_.resize(kept);
}

QCoro::Task<FullSyncTask::PreparedRecords> FullSyncTask::prepareRecords() {
    const auto self = shared_from_this();
    PreparedRecords prepared;
    prepared.records = co_await store()->prepareInitData();
    const SyncRecords& records = prepared.records.stored.records;
    prepared.facts.resize(records.size());
    {
        Slices finding;
        std::vector<RecordFacts>& facts = prepared.facts;
        finding.start(records.size(), [&records, &facts](std::size_t begin, std::size_t end) {
            for (std::size_t at = begin; at < end; ++at) facts[at] = factsOf(records[at]);
        });
        QCoro::Task<> findingDone = finding.finished();
        co_await std::move(findingDone);
    }
    co_return prepared;
}

FullSyncTask::RecordFacts FullSyncTask::factsOf(const SyncRecord& record) {
    const auto lockName = [](const std::optional<QString>& path) { return path && !path->isEmpty() && isEditorLockOrTempPath(*path); };
    RecordFacts facts;
    facts.lockPath = lockName(record.path);
    facts.lockDeletePath = lockName(record.deletePath);
    facts.inRoots = containerInSelectedDir(record.path);
    facts.isRoot = isRootSelectedDir(record.path);
    return facts;
}

QCoro::Task<> FullSyncTask::_scanFilesAndDb() {
    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb()"));
    scannedPaths_.clear();
    scannedInfos_.clear();
    scannedByPath_.reset();
    scanRecords_.reset();
    facts_.clear();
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
    std::vector<RecordFacts> preparedFacts;               // of the records prepared
    std::vector<std::vector<std::size_t>> recordOfEntry;  // with stored: per root, per entry
    std::vector<std::size_t> rootStart;                   // where each root's entries begin in scannedPaths_
    for (int pass = 0; pass < 2; ++pass) {
        QCoro::Task<PreparedRecords> preparing = prepareRecords();
        scannedPaths_.clear();
        scannedInfos_.clear();
        rootStart.clear();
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
        std::vector<QFuture<ScannedRoot>> scanning = scanRoots(root_, present);
        // The records are mostly there before the last root: each root done meanwhile is
        // matched with them while the worker goes on with the next.
        PreparedRecords prepared = co_await std::move(preparing);
        preparedFacts = std::move(prepared.facts);
        // Each root's scan, in place from the start, so its slices find their paths there
        // while the next root is awaited.
        std::vector<FileDBStore::RootScan> scans(static_cast<std::size_t>(present.size()));
        Slices matching;
        for (qsizetype i = 0; i < present.size(); ++i) {
            const QFuture<void> done(scanning[static_cast<std::size_t>(i)]);
            co_await done;
            // Taken out, not awaited as a value: that would copy the whole root.
            ScannedRoot found = scanning[static_cast<std::size_t>(i)].takeResult();
            abortIfCancelled();
            rootStart.push_back(scannedPaths_.size());
            scannedPaths_.insert(scannedPaths_.end(), found.recordPaths.begin(), found.recordPaths.end());
            scannedInfos_.insert(scannedInfos_.end(), found.infos.begin(), found.infos.end());
            FileDBStore::RootScan& scan = scans[static_cast<std::size_t>(i)];
            scan = FileDBStore::RootScan{std::move(found.entities), present[i], std::move(found.recordPaths), {}};
            FileDBStore::sizeStoredPaths(scan);
            const FileDBStore::PreparedRecords& records = prepared.records;
            matching.start(scan.storedAt.size(), [&records, &scan](std::size_t begin, std::size_t end) {
                FileDBStore::findStoredPaths(records, scan, begin, end);
            });
        }
        QCoro::Task<> matchingDone = matching.finished();
        co_await std::move(matchingDone);
        FileDBStore::InitResult result = co_await store()->initData(std::move(scans), std::move(prepared.records));
        stored = std::move(result.records);
        recordOfEntry = std::move(result.recordOfEntry);
        if (!result.again) break;
    }
    db::setIsNewDatabase(false);

    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() isMobile"));
    // Both passes work on one read (the store's, when it wrote nothing): the first only deletes
    // records, which the second passes by. What the passes ask of a record is found once; the
    // store's read comes with the entry of each record's path, so no path is looked up again.
    // A record is logged when a pass acts on it; a line per record would cost more than the scan.
    FileDBStore::MarkedRecords read;
    if (stored) read = std::move(*stored);
    else read = co_await store()->getAllMarked();
    SyncRecords& records = read.records;
    // The store's read is the one prepared, whose facts were found while the scan ran.
    const bool factsKnown = stored && preparedFacts.size() == records.size();
    if (factsKnown) facts_ = std::move(preparedFacts);
    else facts_.resize(records.size());
    if (stored) {
        for (std::size_t root = 0; root < recordOfEntry.size() && root < rootStart.size(); ++root) {
            const std::vector<std::size_t>& recordOf = recordOfEntry[root];
            for (std::size_t i = 0; i < recordOf.size(); ++i)
                if (recordOf[i] < facts_.size()) facts_[recordOf[i]].seen = &scannedInfos_[rootStart[root] + i];
        }
    }
    QSet<std::int64_t> removed;
    for (std::size_t at = 0; at < records.size(); ++at) {
        const SyncRecord& record = records[at];
        RecordFacts& facts = facts_[at];
        if (!factsKnown) {
            const EntryInfo* seen = facts.seen;
            facts = factsOf(record);
            facts.seen = seen;
        }
        bool remove = false;
        if (!record.path) {
            if (record.deletePath.value_or(QString()).isEmpty()) {
                remove = true;
            } else if (facts.lockDeletePath) {
                ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered delete record: ") + *record.deletePath);
                remove = true;
            }
        } else if (facts.lockPath) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered record: ") + *record.path);
            remove = true;
        } else if (!facts.inRoots) {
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
    if (!removed.isEmpty()) eraseRemoved(records, removed);

    ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() !isMobile"));
    // The second pass turns vanished items into local deletions: the folder must be the one
    // the scan read.
    checkSyncFolder("the second pass");
    removed.clear();
    SyncRecords vanished;
    for (std::size_t at = 0; at < records.size(); ++at) {
        const SyncRecord& record = records[at];
        RecordFacts& facts = facts_[at];
        const QString path = record.path.value_or(QString());
        if (facts.filtered()) {
            ALog(QStringLiteral("FullSyncTask _scanFilesAndDb() purge filtered record: path=") + path + QStringLiteral(" deletePath=") +
                 record.deletePath.value_or(QString()));
            ALog(QStringLiteral("delete:%1").arg(record.id));
            co_await store()->deleteById(record.id);
            removed.insert(record.id);
            continue;
        }
        if (path.isEmpty() || facts.isRoot) continue;
        EntryInfo info;
        if (!facts.seen) facts.seen = scannedInfo(path);
        if (facts.seen) {
            info = *facts.seen;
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
    if (!removed.isEmpty()) eraseRemoved(records, removed);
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
        scanRecords_ = std::move(read);
        co_return;
    }
    scanRecords_.reset();
    facts_.clear();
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
