// The start-up scan and repair of FileDBStore.

#include "new_sync/db/file_db_store.h"

#include "db/record_repair.h"
#include "db/sync_backup.h"
#include "new_sync/utils/file_event_type_parser.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"
#include "lib_base/database/app_database.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace iw::file_sync {
namespace {

using db::FileEventType;

struct ScannedEntry {
    LocalEntity entity;
    QString path;  // record form
};

QString kindName(const LocalEntity& entity) { return entity.isDirectory() ? QStringLiteral("Directory") : QStringLiteral("File"); }

// One record per path: duplicates give way to the best of them, which takes their fields; every
// stored path passes through normalizePath. Answers whether it wrote anything, and the records
// it read.
struct NormalizedRecords {
    SyncRecords records;
    bool wrote = false;
};

QCoro::Task<NormalizedRecords> normalizeStoredPaths(FileDBStore store) {
    NormalizedRecords result;
    result.records = co_await store.dao().loadAll();
    const SyncRecords& records = result.records;
    // Each path's first record, and the records of the paths more than one record holds: the
    // records are copied only for those.
    QHash<QString, std::size_t> first;
    QHash<QString, std::vector<std::size_t>> shared;
    first.reserve(static_cast<qsizetype>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::optional<QString>& path = records[i].path;
        if (!path || path->isEmpty()) continue;
        const auto known = first.constFind(*path);
        if (known == first.cend()) {
            first.insert(*path, i);
            continue;
        }
        std::vector<std::size_t>& holders = shared[*path];
        if (holders.empty()) holders.push_back(known.value());
        holders.push_back(i);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].path || records[i].path->isEmpty() || first.value(*records[i].path) != i) continue;
        const QString path = *records[i].path;
        const auto holders = shared.constFind(path);
        const bool duplicated = holders != shared.cend();
        SyncRecords members;
        if (duplicated) {
            for (const std::size_t at : holders.value()) members.push_back(records[at]);
        }
        const SyncRecord stored = duplicated ? repair::pickBestDuplicate(members) : records[i];
        SyncRecord kept = stored;
        if (duplicated) {
            for (const SyncRecord& other : members) {
                if (other.id == kept.id) continue;
                ALog(QStringLiteral("FileDBStore _normalizeStoredPaths() remove duplicate id=%1 path=").arg(other.id) +
                     db::fieldText(other.path) + QStringLiteral(", keep id=%1 path=").arg(kept.id) + path);
                co_await store.deleteById(other.id);
                result.wrote = true;
            }
            kept = repair::mergeDuplicateFields(members, kept);
        }
        // Compared with the row as stored, so fields merged from removed duplicates are kept.
        const SyncRecord normal = repair::normalizeEntityPaths(kept, path);
        if (repair::entityPathsChanged(stored, normal)) {
            co_await store.update(normal);
            result.wrote = true;
        }
    }
    // The records without a path; those with one were all normalised above.
    for (const SyncRecord& record : records) {
        if (record.path && !record.path->isEmpty()) continue;
        const SyncRecord normal = repair::normalizeEntityPaths(record, std::nullopt);
        if (repair::entityPathsChanged(record, normal)) {
            co_await store.update(normal);
            result.wrote = true;
        }
    }
    co_return result;
}

// The paths whose entry needs nothing of the scan: one live record and no deleted record of the
// path. Only the other paths are looked up one by one.
QSet<QString> settledPaths(const SyncRecords& records) {
    QHash<QString, int> live;
    QSet<QString> deleted;
    for (const SyncRecord& record : records) {
        if (record.path) ++live[*record.path];
        if (record.deletePath) deleted.insert(*record.deletePath);
    }
    QSet<QString> settled;
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        if (it.value() == 1 && !deleted.contains(it.key())) settled.insert(it.key());
    }
    return settled;
}

// The record of a scanned path that differs only in letter case becomes the path's record.
QCoro::Task<SyncRecord> adoptIgnoreCasePathMatch(FileDBStore store, SyncRecords records, QString path) {
    SyncRecord kept = records.size() == 1 ? records.front() : repair::pickBestDuplicate(records);
    if (records.size() > 1) {
        for (const SyncRecord& other : records) {
            if (other.id == kept.id) continue;
            ALog(QStringLiteral("FileDBStore _adoptIgnoreCasePathMatch() remove duplicate id=%1 path=").arg(other.id) +
                 db::fieldText(other.path) + QStringLiteral(", keep id=%1").arg(kept.id));
            co_await store.deleteById(other.id);
        }
        kept = repair::mergeDuplicateFields(records, kept);
    }
    if (kept.path != path) {
        const QString old = db::fieldText(kept.path);
        kept.path = path;
        co_await store.update(kept);
        ALog(QStringLiteral("FileDBStore _adoptIgnoreCasePathMatch() path ") + old + QStringLiteral(" -> ") + path +
             QStringLiteral(", lastPath=") + db::fieldText(kept.lastPath));
    }
    co_return kept;
}

QCoro::Task<> insertNew(FileDBStore store, ScannedEntry entry, QString logPrefix) {
    const SyncRecord inserted =
        co_await store.dao().insertOne(FileDBStore::createEntity(entry.path, FileEventType::create, entry.entity.isFile()));
    ALog(logPrefix + inserted.toString() + QStringLiteral("     ") + kindName(entry.entity) + QStringLiteral("  "));
}

// A new record for the entry, with the sync fields of its backed-up row when the entry has not
// changed since that backup.
QCoro::Task<> insertFromBackup(FileDBStore store, SyncBackup& backup, ScannedEntry entry) {
    const std::optional<BackupRow> row = co_await backup.match(entry.path);
    if (!row) {
        co_await insertNew(store, entry, QStringLiteral("json中没有这个文件信息，仍然作为新文件插入, initFileData:"));
        co_return;
    }
    const QString md5 = co_await getMD5ByStream(entry.entity);
    const std::int64_t size = lengthSync(entry.entity);
    const bool sameMd5 = md5 == row->lastMd5 || (md5.isEmpty() && !row->lastMd5);
    if (row->lastSize != size || !sameMd5) {
        ALog(QStringLiteral("匹配文件  %1   ").arg(size) + db::fieldText(row->lastSize) + QStringLiteral(" md5 ") + md5 + u' ' +
             db::fieldText(row->lastMd5));
        co_await insertNew(store, entry, QStringLiteral("json中对应文件有过变更，仍然作为新文件插入, initFileData:"));
        co_return;
    }
    const repair::BackedUpFields fields{row->serverId,
                                        row->eventType ? FileEventTypeParser::fromString(*row->eventType) : FileEventType::noChange,
                                        row->lastPath,
                                        row->deletePath,
                                        row->lastSize,
                                        lastModifiedSync(entry.entity),
                                        row->lastMd5,
                                        row->serverPath};
    const SyncRecord inserted =
        co_await store.dao().insertOne(repair::createEntityByJson(entry.path, entry.entity.isFile(), fields));
    ALog(QStringLiteral("json中对应文件无变更, 迁移server_id等信息 initFileData:") + inserted.toString() + u' ');
}

// One root's entries against the stored records; settled: the paths that need nothing, taken
// out as their entries come. Answers whether an entry was looked up (and so maybe written).
QCoro::Task<bool> initRootOn(FileDBStore store, std::vector<LocalEntity> entities, QString rootName, QSet<QString>& settled) {
    bool lookedUp = false;
    const QString root = rootPath();
    std::vector<ScannedEntry> entries;
    entries.reserve(entities.size());
    QSet<QString> scannedPaths;
    for (LocalEntity& entity : entities) {
        // An entry without a record form (a name holding "\") is not the sync's.
        std::optional<QString> path = recordPathBelow(root, entity.path);
        if (!path || path->isEmpty()) continue;
        scannedPaths.insert(*path);
        entries.push_back({std::move(entity), normalizePath(*path)});
    }
    std::sort(entries.begin(), entries.end(), [](const ScannedEntry& a, const ScannedEntry& b) { return a.path < b.path; });

    SyncBackup backup(rootName);
    const bool caseSensitive = recordPathRules().isCaseSensitive();
    for (const ScannedEntry& entry : entries) {
        if (entry.entity.kind == LocalEntity::Kind::other) continue;
        if (isEditorLockOrTempPath(entry.path)) {
            if (const std::optional<SyncRecord> lock = co_await store.dao().loadByPath(entry.path)) {
                co_await store.deleteById(lock->id);
                lookedUp = true;
            }
            continue;
        }
        if (settled.remove(entry.path)) continue;
        lookedUp = true;
        std::optional<SyncRecord> record = co_await store.dao().loadByPath(entry.path);
        if (!record) {
            SyncRecords variants = co_await store.dao().loadByPathIgnoreCase(entry.path);
            // On a case-sensitive disk a spelling that is itself on disk keeps its own record.
            if (caseSensitive)
                std::erase_if(variants, [&](const SyncRecord& r) { return r.path && scannedPaths.contains(*r.path); });
            if (!variants.empty()) record = co_await adoptIgnoreCasePathMatch(store, std::move(variants), entry.path);
        }
        if (!record) {
            if (db::isNewDatabase()) co_await insertFromBackup(store, backup, entry);
            else co_await insertNew(store, entry, QStringLiteral("initFileData:"));
        }
        co_await store.getDeleted(entry.path);
    }
    co_return lookedUp;
}

QCoro::Task<FileDBStore::InitResult> initDataOn(FileDBStore store, std::vector<FileDBStore::RootScan> roots) {
    ALog(QStringLiteral("FileDBStore initData()  ") + (db::isNewDatabase() ? QStringLiteral("true") : QStringLiteral("false")));
    NormalizedRecords stored = co_await normalizeStoredPaths(store);
    if (stored.wrote) stored.records = co_await store.dao().loadAll();
    // What one entry's work changes is the records of its own path, of its delete path and,
    // where letter case is ignored, of its case variants; with case kept, a settled path stays
    // settled unless its own entry comes twice.
    QSet<QString> settled = recordPathRules().isCaseSensitive() ? settledPaths(stored.records) : QSet<QString>();
    bool wrote = stored.wrote;
    for (FileDBStore::RootScan& scan : roots) {
        const bool lookedUp = co_await initRootOn(store, std::move(scan.entries), scan.rootName, settled);
        wrote = wrote || lookedUp;
    }
    FileDBStore::InitResult result;
    if (!wrote) result.records = std::move(stored.records);
    co_return result;
}

QCoro::Task<bool> initOneRootOn(FileDBStore store, std::vector<LocalEntity> entries, QString rootName) {
    std::vector<FileDBStore::RootScan> roots;
    roots.push_back(FileDBStore::RootScan{std::move(entries), std::move(rootName)});
    const FileDBStore::InitResult result = co_await initDataOn(store, std::move(roots));
    co_return result.again;
}

QCoro::Task<std::int64_t> purgeFilteredRecordsOn(FileDBStore store, std::optional<SyncRecords> known) {
    std::int64_t deleted = 0;
    SyncRecords records;
    if (known) records = std::move(*known);
    else records = co_await store.getAll();
    for (const SyncRecord& record : records) {
        if (!isFilteredSyncRecord(record.path, record.deletePath)) continue;
        co_await store.deleteById(record.id);
        ++deleted;
    }
    co_return deleted;
}

}  // namespace

QCoro::Task<bool> FileDBStore::initData(std::vector<LocalEntity> entries, QString rootName) const {
    return initOneRootOn(*this, std::move(entries), std::move(rootName));
}

QCoro::Task<FileDBStore::InitResult> FileDBStore::initData(std::vector<RootScan> roots) const {
    return initDataOn(*this, std::move(roots));
}

QCoro::Task<std::int64_t> FileDBStore::purgeFilteredRecords() const { return purgeFilteredRecordsOn(*this, std::nullopt); }

QCoro::Task<std::int64_t> FileDBStore::purgeFilteredRecords(SyncRecords records) const {
    return purgeFilteredRecordsOn(*this, std::move(records));
}

}  // namespace iw::file_sync
