#pragma once
// FullSyncTask: brings the whole sync folder and the whole cloud drive into agreement in one
// run, framed by the cloud's synchronous start and end. It rescans the local roots into the
// store, lists the cloud tree, classifies every cloud entry against its records and every record
// the cloud does not know, then runs single-file tasks inline, phase after phase: cloud-side
// deletions and local deletions (deepest first), the ordered moves of each side (recovered by
// detaching and re-creating when no order exists), what the cloud has to bring down
// (shallowest first), and what is local only (shallowest first).
//
// The sync folder is guarded: when the root is unset, missing, not a folder, unreadable, empty
// below its root folders while records there carry server ids, or swapped for another folder
// between the scan's start and the later phases, the run fails with PATH_ILLEGAL (the root's
// absolute path as message) before any record or cloud change. A cancelled run reports
// manual_canceled and ends "N" at the cloud.
//
// A task that fails for a reason of its entry alone (entryFailureCode) fails that entry only:
// it is reported skipped once, its record stays as it was, what lies below it is passed over,
// and the run goes on through every phase; failedEntries() names them after the run, which a
// later run tries again. UI thread only; hold a shared_ptr while it runs.

#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/task/from_tasks.h"
#include "new_sync/task/run_failures.h"
#include "new_sync/utils/text_index.h"

#include "lib_base/sync_directory/file_system_ops.h"

#include <QSet>

#include <vector>

namespace iw::file_sync {

class FullSyncTask final : public SyncRunnable, public std::enable_shared_from_this<FullSyncTask> {
public:
    FullSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                 std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback);

    QCoro::Task<> run() override;
    void cancel() override;
    bool isFullSync() const override { return true; }
    QString typeName() const override { return QStringLiteral("FullSyncTask"); }

    // The run and the synchronous end after it are over.
    bool hasEnded() const { return ended_; }

    // The entries this run left alone (skipped or failed on their own), each once, in order.
    const std::vector<FailedEntry>& failedEntries() const { return failures_->entries(); }

    // The records of the list carrying the id, in list order.
    static SyncRecords getByServerId(const SyncRecords& records, const QString& serverId);

private:
    // The identity of a folder on disk, so a root swapped for another folder is noticed.
    struct FolderId {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FolderId&) const = default;
    };
    // A cloud entry a phase runs a task for: its id and the depth of its path, the order of
    // the phase.
    struct CloudTaskEntry {
        QString serverId;
        int depth = 0;
        static CloudTaskEntry of(const CloudResult& entry);
    };
    // The work lists of one run.
    struct Work {
        QList<FileOperation> cloudMoves;  // made locally, carried out in the cloud
        QList<FileOperation> localMoves;  // made in the cloud, carried out locally
        std::vector<CloudTaskEntry> cloudDeletes;
        std::vector<CloudTaskEntry> fromCloud;
        SyncRecords localDeletes;
        int handledPairs = 0;
        int recordCount = 0;
    };

    void abortIfCancelled();
    QCoro::Task<> _start();
    QCoro::Task<> _scanFilesAndDb();
    // Pairs each vanished synced file with the one new file of its name and content (moved
    // while the program was closed): the new record takes its sync state. Answers the rest.
    QCoro::Task<SyncRecords> adoptMovesWhileClosed(SyncRecords vanished, SyncRecords scanned);
    // What the scan's stat found of the record path, or null when the scan did not see it.
    const EntryInfo* scannedInfo(const QString& path);
    // The server-id index of the records and the marks of those the listing holds.
    void indexServerIds(const SyncRecords& records);
    QCoro::Task<> classifyCloud(const QList<CloudResult>& entries, const SyncRecords& records, Work& work);
    // What the ordered pass asks of an entry, found ahead for all entries: the first record of
    // its id (for an entry with an id) and the comparison with its record (made: false where it
    // was not: another number of records than one, a record the scan did not see, a comparison
    // that failed, whose failure then comes in order). Reads only.
    struct Compared {
        std::size_t firstHolder = kNoRecord;
        bool made = false;
        std::optional<FileOperation> operation;
    };
    // at: the position of the first record of the entry's id (kNoRecord: none).
    Compared compareAhead(const CloudResult& entry, std::size_t at, const SyncRecords& records) const;
    // record: null for an entry without one; at: its position in the classification's
    // records (kNoRecord for a record read apart); ahead: the pair's comparison if made ahead.
    void handlePair(const CloudResult& entry, const SyncRecord* record, std::size_t at, Work& work, Compared ahead);
    void classifyRecords(const SyncRecords& records, Work& work);
    // The record's item as the scan found it; read from disk when the scan did not see it. at:
    // the record's position in the classification's records, kNoRecord when read apart.
    LocalItemState localStateOf(const SyncRecord& record, std::size_t at);
    QCoro::Task<> runMoves(QList<FileOperation> moves, bool local, Work& work);
    QCoro::Task<> recoverCloudMoves(const QList<FileOperation>& moves);
    QCoro::Task<> recoverLocalMoves(const QList<FileOperation>& moves, Work& work);
    QCoro::Task<> runCloudTask(QString serverId);
    QCoro::Task<> runLocalTask(SyncRecord record);
    // Runs the task of the entry at path (record path; empty when not known) unless the path
    // lies at or below an entry left alone. A failure of the entry alone is reported and the
    // sync folder checked again; any other failure goes on.
    QCoro::Task<> runEntryTask(std::shared_ptr<SingleSyncTask> task, QString path);
    QCoro::Task<> _onComplete();

    // The guard of the sync folder: the identities at the scan's start, checked again later.
    std::vector<FolderId> folderIds() const;
    void checkSyncFolder(const char* phase) const;
    [[noreturn]] void failPathIllegal() const;

    TaskContext context() const;

    SharedCloudListing listing_ = std::make_shared<CloudListing>();
    // Stands between the run's tasks and its listener (context()).
    std::shared_ptr<RunFailures> failures_;
    // Server id -> its first position in the record list of the classification, built once per
    // run; nextById_ chains the id's further positions in list order (kNoRecord ends a chain).
    // listed_: the record's id is in the listing.
    static constexpr std::size_t kNoRecord = TextIndex::npos;
    TextIndex firstById_;
    std::vector<std::size_t> nextById_;
    std::vector<bool> listed_;
    // Ids of the cloud entries the listing left out for an unsafe path: reported skipped, and
    // their records are left alone, so their local files stay.
    QSet<QString> illegalIds_;
    bool cancelled_ = false;
    bool ended_ = false;
    std::optional<QString> baseUrl_;
    std::optional<QString> token_;
    QString root_;
    std::vector<FolderId> startIds_;
    // Every record path the scan found and what its stat said, in scan order, so nothing is
    // stat'ed twice in a run; scannedByPath_ indexes them once a lookup by path is needed.
    std::vector<QString> scannedPaths_;
    std::vector<EntryInfo> scannedInfos_;
    std::optional<TextIndex> scannedByPath_;
    // The records as the scan left them, when it wrote nothing after reading them.
    std::optional<FileDBStore::MarkedRecords> scanRecords_;
    // What the passes ask of a record, found once per record of a read.
    struct RecordFacts {
        const EntryInfo* seen = nullptr;  // the scan's stat of its path; null: not seen or not known
        bool lockPath = false;            // its path is a lock or temporary name
        bool lockDeletePath = false;      // its delete path is
        bool inRoots = false;             // containerInSelectedDir of its path
        bool isRoot = false;              // its path is a root folder
        bool filtered() const { return lockPath || lockDeletePath; }
    };
    static RecordFacts factsOf(const SyncRecord& record);
    // The store's records prepared for the scan's entries, with the facts of each, found beside
    // the scan.
    struct PreparedRecords {
        FileDBStore::PreparedRecords records;
        std::vector<RecordFacts> facts;
    };
    QCoro::Task<PreparedRecords> prepareRecords();
    // Takes the records of the ids out, their facts along.
    void eraseRemoved(SyncRecords& records, const QSet<std::int64_t>& removed);
    // Per position of the read the passes and the classification work on: empty once the
    // records are read anew.
    std::vector<RecordFacts> facts_;
    RecordFacts factsAt(const SyncRecord& record, std::size_t at) const { return at < facts_.size() ? facts_[at] : factsOf(record); }
};

}  // namespace iw::file_sync
