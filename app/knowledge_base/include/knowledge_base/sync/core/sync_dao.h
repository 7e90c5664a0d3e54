#pragma once
// SyncDao: the knowledge sync's reads and writes of the knowledge tables. Unlike the store's
// accessors it sees every row, soft-deleted ones included, and writes the sync columns. Bound to
// the app database registered when it is made. Single-row reads fail with MoreThanOneRowError
// when several rows match. UI thread only.

#include "knowledge_base/sync/core/sync_row_index.h"

#include "core/iw_error.h"
#include "lib_base/database/app_database.h"

#include <memory>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

class MoreThanOneRowError : public IwError {
public:
    using IwError::IwError;
};

// A server record without a value its write needs; the text names the record and the value.
class MissingRecordValueError : public IwError {
public:
    using IwError::IwError;
};

struct SummaryEntity;
struct QueryAllSummaryGroupsResponseSummaryDOList;

// The named values of an entry's state update: only the present slots are written; a present
// none empties its column. The time is written only when one is given.
struct SummaryStateChanges {
    db::Value<db::KnowledgeRecordState> state{};
    db::Value<db::KnowledgeSyncStatus> syncState{};
    db::Value<std::optional<std::int64_t>> serviceId{};
    db::Value<std::optional<QString>> commentHandwriteName{};
    db::Value<std::optional<QString>> handwriteInnerName{};
    db::Value<std::optional<QString>> handwriteMD5{};
    db::Value<std::optional<QString>> lastSyncHandwriteMD5{};
    db::Value<std::optional<QString>> lastSyncDataMD5{};
    std::optional<TimePoint> lastModifiedTime{};
};

// What a sync decision read of an entry: its data digest and state. A write guarded by it applies
// only while the row still holds both, so that a change made while a request ran is not lost.
struct RowGuard {
    QString dataMD5;
    db::KnowledgeRecordState state = db::KnowledgeRecordState::normal;
};

class SyncDao {
public:
    // Over the app database registered now.
    SyncDao();
    // A copy whose lookups by server id and identifier go through a SyncRowIndex of its own,
    // kept current by the copy's writes: for a run that looks up every entry.
    SyncDao withRowIndex() const;

    QCoro::Task<std::vector<db::KnowledgeData>> getAllKnowledge() const;
    QCoro::Task<std::optional<db::KnowledgeData>> getSummaryById(std::int64_t id) const;
    // The one query behind getKnowledgeByServerId and getSummaryByServiceId.
    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeByServiceId(std::int64_t serviceId) const;
    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeByServerId(std::int64_t serviceId) const {
        return getKnowledgeByServiceId(serviceId);
    }
    QCoro::Task<std::optional<db::KnowledgeData>> getSummaryByServiceId(std::int64_t serviceId) const {
        return getKnowledgeByServiceId(serviceId);
    }
    // Rows whose metadata's "unique_identifier" is exactly the identifier (bound, no wildcards).
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByUniqueIdentifier(QString identifier) const;
    QCoro::Task<std::vector<db::KnowledgeData>> getSummariesByGroupUniqueAttribute(QString uniqueAttribute) const;

    QCoro::Task<std::vector<db::KnowledgeBaseData>> getAllKnowledgeBase() const;
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupById(std::int64_t id) const;
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupByServerId(std::int64_t serviceId) const;
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getSummaryGroupByUniqueIdentifier(QString uniqueAttribute) const;

    // The rows changed (0 when a guard no longer holds).
    // Frees every row locked for editing (a lock a crash or a closed page left); the rows freed.
    QCoro::Task<std::int64_t> clearSyncLocks() const;
    QCoro::Task<std::int64_t> updateSummary(std::int64_t id, SummaryStateChanges changes, std::optional<RowGuard> guard = {}) const;
    QCoro::Task<std::int64_t> deleteKnowledge(std::int64_t id) const;
    // A new row from the server entry (synced, its creation time); the new id.
    QCoro::Task<std::int64_t> createSummary(SummaryEntity entry) const;
    // The row of the entry's server id takes the server's values; sync state, creation time,
    // source page, conflict name, lock and pending mark stay. The rows changed (0 when a guard no
    // longer holds).
    QCoro::Task<std::int64_t> updateSummaryByServiceId(SummaryEntity entry, std::optional<RowGuard> guard = {}) const;
    // Inserts the server base, or updates the row of its unique attribute.
    QCoro::Task<> createOrUpdateSummaryGroup(QueryAllSummaryGroupsResponseSummaryDOList base) const;
    // State normal and sync state synced, plus the values given.
    QCoro::Task<std::int64_t> updateSummaryGroupById(std::int64_t id, db::Value<std::optional<std::int64_t>> serviceId = {},
                                                     db::Value<std::optional<QString>> lastSyncDataMD5 = {}) const;
    // In one transaction: the base of the attribute loses its server id and is to be added again
    // (state added, unsynced, modified now); the changed row, or none.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> updateSummaryGroup(db::KnowledgeBaseData base) const;
    // Removes the base row only; its entries stay.
    QCoro::Task<std::int64_t> deleteKnowledgeBase(std::int64_t id) const;

private:
    std::shared_ptr<const db::AppDatabase> database_;
    std::shared_ptr<SyncRowIndex> index_;
};

}  // namespace iw::knowledge_base
