#pragma once
// FileDBStore: the face through which the change intake and the sync tasks read and write the
// sync-state records. Beside plain lookups it decides what a local create or modify does to the
// records (updateOrInsert), how a record deleted locally comes back when its path reappears
// (getDeleted), and how a prepared write of a task lands on a record (updateOrInsertEntity).
// Its start-up scan and repair (initData, purgeFilteredRecords) is in file_db_store_startup.cpp.
//
// The store holds only its accessor; make a new one per use (current()), so a store made after
// a change of user works on the new user's database. Beside it, the stores keep the records of
// their last whole read (getAllMarked). Paths may be record paths or absolute disk
// paths where stated ("made relative"). Times written are time_util::utcTime() unless given.
// Nothing here runs in a transaction; database errors pass unchanged. UI thread only.

#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/text_index.h"

#include <QSet>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::file_sync {

class FileDBStore {
public:
    explicit FileDBStore(FileSyncInfoDao dao) : dao_(std::move(dao)) {}
    // Over the app database registered at this moment.
    static FileDBStore current();

    const FileSyncInfoDao& dao() const { return dao_; }

    // loadByPath of the path made relative.
    QCoro::Task<std::optional<SyncRecord>> get(QString path) const;
    QCoro::Task<SyncRecords> getAll() const { return dao_.loadAll(); }
    // Every record with the database's mark taken just before the read: a write the read
    // missed came after the mark, so the mark no longer matches once there was one. Outside a
    // transaction the last such read is kept, and taken again while its open database still
    // has its mark.
    struct MarkedRecords {
        SyncRecords records;
        ChangeMark mark;
    };
    QCoro::Task<MarkedRecords> getAllMarked() const;
    // The records as stored now: those of the read given while nothing was written since its
    // mark, else a new read.
    QCoro::Task<MarkedRecords> currentRecords(MarkedRecords read) const;
    QCoro::Task<SyncRecords> getByServerId(QString serverId) const { return dao_.loadByServerId(std::move(serverId)); }
    // The folder as given (a record path).
    QCoro::Task<SyncRecords> getChildrenByPath(QString folder) const { return dao_.loadAllSubFiles(std::move(folder)); }
    QCoro::Task<SyncRecords> getDeletedChildrenByPath(QString folder) const {
        return dao_.loadAllDeletedSubFiles(std::move(folder));
    }
    // updateEntity, logged; answers the record given, whether a row had its id or not.
    QCoro::Task<SyncRecord> update(SyncRecord record) const;
    QCoro::Task<std::int64_t> deleteById(std::int64_t id) const;
    QCoro::Task<SyncRecord> onMovedTo(QString from, QString to, QDateTime time, bool movedInCloud) const {
        return dao_.onMovedTo(std::move(from), std::move(to), std::move(time), movedInCloud);
    }

    // A local create or modify: a new record (or the deleted one revived under the path), or
    // the known record updated with the kind and now; answers that record as it was before.
    QCoro::Task<SyncRecord> updateOrInsert(QString path, db::FileEventType type, bool isFile) const;
    // Revives a deleted record of the path (made relative): of the records deleted from it, the
    // first without a server id is kept (else the last), the others deleted; when the path's
    // live record has no server id it is replaced by the kept one. Answers the kept record, or
    // none when nothing was deleted from the path.
    QCoro::Task<std::optional<SyncRecord>> getDeleted(QString path) const;
    // A task's prepared write: onto the record of the companion's path when one exists (which
    // takes the companion's values; answered as it was before), else insertOrUpdate of the
    // companion (answered as stored).
    QCoro::Task<std::optional<SyncRecord>> updateOrInsertEntity(SyncCompanion companion) const;
    // An insert companion with path, is-file, kind and now; every other column absent.
    static SyncCompanion createEntity(const QString& relativePath, db::FileEventType type, bool isFile);

    // Start-up scan of one root: repairs duplicate and case-variant records, gives every scanned
    // file and folder a record (none for lock and temporary names; in a run on a fresh database
    // the sync fields come back from the newest usable backup), and revives deleted records of
    // scanned paths. entries: the root folder and everything below it. Answers false.
    QCoro::Task<bool> initData(std::vector<LocalEntity> entries, QString rootName) const;
    // initData of several roots in one go, the stored records repaired and read once for all.
    // When it wrote nothing, the result holds the records as stored after it, read once.
    struct RootScan {
        std::vector<LocalEntity> entries;
        QString rootName;
        // The record form of each entry (empty for none: the root itself, a name holding "\");
        // made from the entries when left empty.
        std::vector<QString> recordPaths;
        // The position in the prepared records of each entry's path (npos: none, or a lock or
        // temporary name), found beforehand by findStoredPaths; left empty, found by initData.
        std::vector<std::size_t> storedAt;
    };
    struct InitResult {
        bool again = false;
        std::optional<MarkedRecords> records;
        // With the records: per root, per entry, the position in them of the one record of the
        // entry's path (npos for an entry that has none: a lock or temporary name, no record form).
        std::vector<std::vector<std::size_t>> recordOfEntry;
    };
    QCoro::Task<InitResult> initData(std::vector<RootScan> roots) const;
    // The first step of initData: the stored records repaired and read, indexed by path, with
    // the records whose entries need nothing (the one live record of a path no deleted record
    // holds). Made while the roots are scanned, so the read runs beside the scan; initData makes
    // it again when anything was written since.
    struct PreparedRecords {
        MarkedRecords stored;
        TextIndex byPath;           // path -> the position of its first record
        std::vector<char> settled;  // per position; taken by the first entry of the path
    };
    QCoro::Task<PreparedRecords> prepareInitData() const;
    QCoro::Task<InitResult> initData(std::vector<RootScan> roots, PreparedRecords prepared) const;
    // Fill the scan's storedAt from the prepared records (given its record paths), so initData
    // on them looks no path up; the caller may run it for each root as it comes. sizeStoredPaths
    // gives storedAt a place per entry (none when the scan has no record paths); the slices
    // [begin, end) of the entries may then be found beside each other.
    static void sizeStoredPaths(RootScan& scan);
    static void findStoredPaths(const PreparedRecords& prepared, RootScan& scan, std::size_t begin, std::size_t end);
    // Deletes the records whose path or delete path is a lock or temporary name; the count.
    QCoro::Task<std::int64_t> purgeFilteredRecords() const;
    // The same over records the caller holds as they are stored now, without reading them.
    QCoro::Task<std::int64_t> purgeFilteredRecords(SyncRecords records) const;

private:
    FileSyncInfoDao dao_;
};

}  // namespace iw::file_sync
