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
// stored path passes through normalizePath. Answers whether it wrote anything, the records it
// read with their path index, and the records that are the one live record of a path no
// deleted record holds.
struct NormalizedRecords {
    FileDBStore::MarkedRecords stored;
    TextIndex byPath;
    std::vector<char> settled;
    bool wrote = false;
};

// The paths of the records: each path's first record (first: whether the record is it), the
// records of the paths more than one record holds, and the delete paths.
struct PathIndex {
    TextIndex byPath;
    std::vector<char> first;
    QHash<QString, std::vector<std::size_t>> shared;
    QSet<QString> deleted;
};

PathIndex indexPaths(const SyncRecords& records) {
    PathIndex index;
    index.byPath.reset(records.size());
    index.first.assign(records.size(), 0);
    const auto pathAt = [&records](std::size_t at) -> const QString& { return *records[at].path; };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].deletePath) index.deleted.insert(*records[i].deletePath);
        const std::optional<QString>& path = records[i].path;
        if (!path || path->isEmpty()) continue;
        const std::size_t known = index.byPath.insert(*path, i, pathAt);
        if (known == i) {
            index.first[i] = 1;
            continue;
        }
        std::vector<std::size_t>& holders = index.shared[*path];
        if (holders.empty()) holders.push_back(known);
        holders.push_back(i);
    }
    return index;
}

// The records whose entry needs nothing of the scan: the one live record of a path no deleted
// record holds. Only the other entries are looked up one by one.
std::vector<char> settledRecords(const PathIndex& index, const SyncRecords& records) {
    std::vector<char> settled(records.size(), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!index.first[i]) continue;
        const QString& path = *records[i].path;
        settled[i] = !index.shared.contains(path) && !index.deleted.contains(path);
    }
    return settled;
}

QCoro::Task<NormalizedRecords> normalizeStoredPaths(FileDBStore store) {
    NormalizedRecords result;
    result.stored = co_await store.getAllMarked();
    const SyncRecords& records = result.stored.records;
    PathIndex index = indexPaths(records);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!index.first[i]) continue;
        const QString& path = *records[i].path;
        const auto holders = index.shared.constFind(path);
        if (holders == index.shared.cend()) {
            // The only record of its path: written only when normalising changes a path.
            if (repair::pathsNormal(records[i])) continue;
            const SyncRecord normal = repair::normalizeEntityPaths(records[i], path);
            if (repair::entityPathsChanged(records[i], normal)) {
                co_await store.update(normal);
                result.wrote = true;
            }
            continue;
        }
        SyncRecords members;
        for (const std::size_t at : holders.value()) members.push_back(records[at]);
        const SyncRecord stored = repair::pickBestDuplicate(members);
        SyncRecord kept = stored;
        for (const SyncRecord& other : members) {
            if (other.id == kept.id) continue;
            ALog(QStringLiteral("FileDBStore _normalizeStoredPaths() remove duplicate id=%1 path=").arg(other.id) +
                 db::fieldText(other.path) + QStringLiteral(", keep id=%1 path=").arg(kept.id) + path);
            co_await store.deleteById(other.id);
            result.wrote = true;
        }
        kept = repair::mergeDuplicateFields(members, kept);
        // Compared with the row as stored, so fields merged from removed duplicates are kept.
        const SyncRecord normal = repair::normalizeEntityPaths(kept, path);
        if (repair::entityPathsChanged(stored, normal)) {
            co_await store.update(normal);
            result.wrote = true;
        }
    }
    // The records without a path; those with one were all normalised above.
    for (const SyncRecord& record : records) {
        if ((record.path && !record.path->isEmpty()) || repair::pathsNormal(record)) continue;
        const SyncRecord normal = repair::normalizeEntityPaths(record, std::nullopt);
        if (repair::entityPathsChanged(record, normal)) {
            co_await store.update(normal);
            result.wrote = true;
        }
    }
    if (result.wrote) {
        result.stored = co_await store.getAllMarked();
        index = indexPaths(result.stored.records);
    }
    // What one entry's work changes is the records of its own path, of its delete path and,
    // where letter case is ignored, of its case variants; with case kept, a settled path stays
    // settled unless its own entry comes twice.
    if (recordPathRules().isCaseSensitive()) result.settled = settledRecords(index, result.stored.records);
    else result.settled.assign(result.stored.records.size(), 0);
    result.byPath = std::move(index.byPath);
    co_return result;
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

// The watcher's intake may record a new file while the scan looks at it; its row then stands.
void logInsert(const std::optional<SyncRecord>& inserted, const ScannedEntry& entry, const QString& logPrefix) {
    if (!inserted) {
        ALog(logPrefix + QStringLiteral("recorded meanwhile: ") + entry.path);
        return;
    }
    ALog(logPrefix + inserted->toString() + QStringLiteral("     ") + kindName(entry.entity) + QStringLiteral("  "));
}

QCoro::Task<> insertNew(FileDBStore store, ScannedEntry entry, QString logPrefix) {
    const std::optional<SyncRecord> inserted = co_await store.dao().insertUnlessPathTaken(
        FileDBStore::createEntity(entry.path, FileEventType::create, entry.entity.isFile()));
    logInsert(inserted, entry, logPrefix);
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
    const std::optional<SyncRecord> inserted =
        co_await store.dao().insertUnlessPathTaken(repair::createEntityByJson(entry.path, entry.entity.isFile(), fields));
    if (!inserted) {
        logInsert(inserted, entry, QStringLiteral("initFileData: "));
        co_return;
    }
    ALog(QStringLiteral("json中对应文件无变更, 迁移server_id等信息 initFileData:") + inserted->toString() + u' ');
}

// One root's entries against the stored records; the settled records need nothing and are
// taken by the first entry of their path, whose position in recordOf becomes the record's.
// Answers whether an entry was looked up (and so maybe written).
QCoro::Task<bool> initRootOn(FileDBStore store, FileDBStore::RootScan scan, FileDBStore::PreparedRecords& prepared,
                             std::vector<std::size_t>& recordOf) {
    bool lookedUp = false;
    std::vector<QString>& paths = scan.recordPaths;
    if (paths.size() != scan.entries.size()) {
        const QString root = rootPath();
        paths.clear();
        paths.reserve(scan.entries.size());
        // An entry without a record form (a name holding "\") is not the sync's.
        for (const LocalEntity& entity : scan.entries) paths.push_back(normalizePath(recordPathBelow(root, entity.path).value_or(QString())));
    }
    // Only the entries that need work are kept, then taken in the order of their paths.
    const SyncRecords& stored = prepared.stored.records;
    const auto pathAt = [&stored](std::size_t at) -> const QString& { return *stored[at].path; };
    recordOf.assign(scan.entries.size(), TextIndex::npos);
    const bool found = scan.storedAt.size() == scan.entries.size();
    std::vector<ScannedEntry> entries;
    for (std::size_t i = 0; i < scan.entries.size(); ++i) {
        const QString& path = paths[i];
        if (path.isEmpty() || scan.entries[i].kind == LocalEntity::Kind::other) continue;
        std::size_t at = TextIndex::npos;
        if (found) at = scan.storedAt[i];
        else if (!isEditorLockOrTempPath(path)) at = prepared.byPath.find(path, pathAt);
        if (at != TextIndex::npos && prepared.settled[at]) {
            prepared.settled[at] = 0;
            recordOf[i] = at;
            continue;
        }
        entries.push_back({std::move(scan.entries[i]), path});
    }
    std::sort(entries.begin(), entries.end(), [](const ScannedEntry& a, const ScannedEntry& b) { return a.path < b.path; });

    SyncBackup backup(scan.rootName);
    const bool caseSensitive = recordPathRules().isCaseSensitive();
    std::optional<QSet<QString>> scannedPaths;  // every record path of the scan, made when first needed
    for (const ScannedEntry& entry : entries) {
        if (isEditorLockOrTempPath(entry.path)) {
            if (const std::optional<SyncRecord> lock = co_await store.dao().loadByPath(entry.path)) {
                co_await store.deleteById(lock->id);
                lookedUp = true;
            }
            continue;
        }
        lookedUp = true;
        std::optional<SyncRecord> record = co_await store.dao().loadByPath(entry.path);
        if (!record) {
            SyncRecords variants = co_await store.dao().loadByPathIgnoreCase(entry.path);
            // On a case-sensitive disk a spelling that is itself on disk keeps its own record.
            if (caseSensitive && !variants.empty()) {
                if (!scannedPaths) {
                    scannedPaths.emplace();
                    for (const QString& path : paths)
                        if (!path.isEmpty()) scannedPaths->insert(path);
                }
                std::erase_if(variants, [&](const SyncRecord& r) { return r.path && scannedPaths->contains(*r.path); });
            }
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

QCoro::Task<FileDBStore::PreparedRecords> prepareOn(FileDBStore store) {
    NormalizedRecords normalized = co_await normalizeStoredPaths(store);
    FileDBStore::PreparedRecords prepared;
    prepared.stored = std::move(normalized.stored);
    prepared.byPath = std::move(normalized.byPath);
    prepared.settled = std::move(normalized.settled);
    co_return prepared;
}

QCoro::Task<FileDBStore::InitResult> initDataOn(FileDBStore store, std::vector<FileDBStore::RootScan> roots,
                                                std::optional<FileDBStore::PreparedRecords> early) {
    ALog(QStringLiteral("FileDBStore initData()  ") + (db::isNewDatabase() ? QStringLiteral("true") : QStringLiteral("false")));
    // Records prepared earlier stand while nothing was written since; else they are made now,
    // as the scans' entries need them.
    bool current = false;
    if (early) {
        const ChangeMark now = co_await store.dao().changeMark();
        current = now == early->stored.mark;
    }
    FileDBStore::PreparedRecords prepared;
    if (current) {
        prepared = std::move(*early);
    } else {
        prepared = co_await prepareOn(store);
        // Positions found in the earlier records mean nothing in these.
        for (FileDBStore::RootScan& scan : roots) scan.storedAt.clear();
    }
    bool wrote = false;
    std::vector<std::vector<std::size_t>> recordOfEntry(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const bool lookedUp = co_await initRootOn(store, std::move(roots[i]), prepared, recordOfEntry[i]);
        wrote = wrote || lookedUp;
    }
    FileDBStore::InitResult result;
    if (!wrote) {
        result.records = std::move(prepared.stored);
        result.recordOfEntry = std::move(recordOfEntry);
    }
    co_return result;
}

QCoro::Task<bool> initOneRootOn(FileDBStore store, std::vector<LocalEntity> entries, QString rootName) {
    std::vector<FileDBStore::RootScan> roots;
    roots.push_back(FileDBStore::RootScan{std::move(entries), std::move(rootName), {}, {}});
    const FileDBStore::InitResult result = co_await initDataOn(store, std::move(roots), std::nullopt);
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
    return initDataOn(*this, std::move(roots), std::nullopt);
}

QCoro::Task<FileDBStore::PreparedRecords> FileDBStore::prepareInitData() const { return prepareOn(*this); }

void FileDBStore::sizeStoredPaths(RootScan& scan) {
    scan.storedAt.clear();
    if (scan.recordPaths.size() == scan.entries.size()) scan.storedAt.assign(scan.recordPaths.size(), TextIndex::npos);
}

void FileDBStore::findStoredPaths(const PreparedRecords& prepared, RootScan& scan, std::size_t begin, std::size_t end) {
    const SyncRecords& stored = prepared.stored.records;
    const auto pathAt = [&stored](std::size_t at) -> const QString& { return *stored[at].path; };
    end = std::min(end, scan.storedAt.size());
    if (begin >= end) return;
    const auto lookedFor = [&scan, begin](std::size_t i) -> QStringView {
        const QString& path = scan.recordPaths[begin + i];
        return isEditorLockOrTempPath(path) ? QStringView() : QStringView(path);
    };
    prepared.byPath.findEach(end - begin, lookedFor, pathAt, [&scan, begin](std::size_t i, std::size_t at) { scan.storedAt[begin + i] = at; });
}

QCoro::Task<FileDBStore::InitResult> FileDBStore::initData(std::vector<RootScan> roots, PreparedRecords prepared) const {
    return initDataOn(*this, std::move(roots), std::move(prepared));
}

QCoro::Task<std::int64_t> FileDBStore::purgeFilteredRecords() const { return purgeFilteredRecordsOn(*this, std::nullopt); }

QCoro::Task<std::int64_t> FileDBStore::purgeFilteredRecords(SyncRecords records) const {
    return purgeFilteredRecordsOn(*this, std::move(records));
}

}  // namespace iw::file_sync
