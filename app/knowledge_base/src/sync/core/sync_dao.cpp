/*
 * Reads and writes the knowledge and knowledge_base tables for the sync. Lookups of knowledge rows
 * by service id or identifier go through the row index when the DAO carries one and through SQL
 * otherwise; group lookups use SQL. With an index, a write method also reports its outcome to that
 * index once the database has answered, so that later lookups can take the write into account. A
 * write under a RowGuard changes 0 rows when the stored digest or state has moved on.
 */
#include "knowledge_base/sync/core/sync_dao.h"

#include "knowledge_base/core/services/knowledge_base_dao.h"
#include "knowledge_base/core/services/knowledge_dao.h"
#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/server_values.h"

#include "core/clock.h"
#include "lib_base/database/knowledge_pages.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"

#include <functional>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeBaseTable;
using db::KnowledgeTable;

// The statements run in free coroutines over their own copy of the executor.
template <class Row, class Map>
QCoro::Task<std::vector<Row>> selectAll(db::SqlExecutor executor, QString sql, db::SqlParams params, Map map) {
    QCoro::Task<db::SqlResult> selecting = executor.select(std::move(sql), std::move(params));
    const db::SqlResult rows = co_await std::move(selecting);
    co_return map(rows);
}

// Absence is a normal answer and gives an empty optional; two or more rows mean that the key is
// not unique and throw, with what naming the key in the message.
template <class Row>
QCoro::Task<std::optional<Row>> single(QCoro::Task<std::vector<Row>> reading, QString what) {
    const std::vector<Row> rows = co_await std::move(reading);
    if (rows.size() > 1) throw MoreThanOneRowError(QStringLiteral("more than one row for ") + what);
    if (rows.empty()) co_return std::nullopt;
    co_return rows.front();
}

// The condition is spliced into the SQL, so it must be fixed text, with values passed in params
// and referred to as ?1, ?2 and so on. The condition 1 is true for every row.
QCoro::Task<std::vector<db::KnowledgeData>> entries(db::SqlExecutor executor, QString where, db::SqlParams params) {
    return selectAll<db::KnowledgeData>(std::move(executor), QStringLiteral("SELECT * FROM knowledge WHERE ") + where,
                                        std::move(params), &mapEntries);
}

QCoro::Task<std::vector<db::KnowledgeBaseData>> bases(db::SqlExecutor executor, QString where, db::SqlParams params) {
    return selectAll<db::KnowledgeBaseData>(std::move(executor), QStringLiteral("SELECT * FROM knowledge_base WHERE ") + where,
                                            std::move(params), &mapBases);
}

QCoro::Task<std::vector<db::KnowledgeData>> exactIdentifier(QCoro::Task<std::vector<db::KnowledgeData>> candidates, QString identifier) {
    std::vector<db::KnowledgeData> matching;
    // The index or the SQL condition proposes candidates; the identifier decoded from the metadata
    // decides. A row whose metadata holds another identifier is dropped, and several matches are
    // kept.
    for (db::KnowledgeData& entry : co_await std::move(candidates))
        if (SyncRowIndex::identifierOf(entry.metadata) == identifier) matching.push_back(std::move(entry));
    co_return matching;
}

// The rows the index names for a key, read by id; the keep test drops a row whose key changed
// since (the index is read again at the next lookup then).
QCoro::Task<std::vector<db::KnowledgeData>> indexedRows(std::shared_ptr<const db::AppDatabase> database,
                                                        QCoro::Task<std::vector<std::int64_t>> finding,
                                                        std::function<bool(const db::KnowledgeData&)> keep) {
    const std::vector<std::int64_t> ids = co_await std::move(finding);
    if (ids.empty()) co_return std::vector<db::KnowledgeData>{};
    QCoro::Task<std::vector<db::KnowledgeData>> reading = KnowledgeDao(database).selectByIds(ids);
    std::vector<db::KnowledgeData> rows = co_await std::move(reading);
    std::erase_if(rows, [&keep](const db::KnowledgeData& row) { return !keep(row); });
    co_return rows;
}

// A write's count of changed rows, told to the index before it is answered.
QCoro::Task<std::int64_t> noted(QCoro::Task<std::int64_t> writing, std::function<void(std::int64_t)> note) {
    // The await comes first: a write that throws leaves here without a note, so the index hears of
    // writes the database has answered. For createSummary the number passed on is the new row's
    // id, not a count.
    const std::int64_t changes = co_await std::move(writing);
    note(changes);
    co_return changes;
}

QCoro::Task<> notedUnknown(QCoro::Task<> writing, std::shared_ptr<SyncRowIndex> index) {
    co_await std::move(writing);
    // The transaction gives no count of changed rows, so the index gets this call in place of
    // wrote().
    index->lost();
}

// The table name is one of this file's constants.
QCoro::Task<std::int64_t> deleteRow(db::SqlExecutor executor, QString table, std::int64_t id) {
    QCoro::Task<db::ExecResult> deleting = executor.execute(QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(table), {id});
    const db::ExecResult result = co_await std::move(deleting);
    co_return result.changes;
}

// The condition of a row by one key (parameter 1), and of the guard when there is one.
QString guarded(const char* key, const std::optional<RowGuard>& guard, db::SqlParams& params) {
    // params must hold the key alone on entry, since the guard's values are appended as ?2 and ?3.
    // For key id with a guard the text is id = ?1 AND data_m_d5 = ?2 AND state = ?3, so a row
    // whose digest or state differs from the guard is not matched and the write changes 0 rows.
    QString where = QString::fromLatin1(key) + QStringLiteral(" = ?1");
    if (!guard) return where;
    params.push_back(guard->dataMD5);
    params.push_back(static_cast<std::int64_t>(guard->state));
    return where + QStringLiteral(" AND data_m_d5 = ?2 AND state = ?3");
}

// The columns both the insert and the update of a server entry write.
db::KnowledgeCompanion serverColumns(const SummaryEntity& entry) {
    // syncState and creationTime are left unset here: createSummary adds them for an insert, while
    // an update leaves the stored ones. id, md5Hash and lastModifiedTime are required; content and
    // parentUniqueIdentifier fall back to empty text.
    db::KnowledgeCompanion row;
    // An entry without a type is filed as 4, which SourceTypeCount labels as created by me.
    const qint64 sourceType = entry.sourceType.value_or(4);
    row.serviceId = std::optional<std::int64_t>(requiredValue(entry.id, "SummaryEntity", "id"));
    row.content = entry.content.value_or(QString());
    row.knowledgeBaseUniqueAttribute = entry.parentUniqueIdentifier.value_or(QString());
    row.sourceType = sourceType;
    row.sourcePath = entry.sourcePath;
    row.metadata = entry.metadata;
    row.commentStr = entry.commentStr;
    row.commentHandwriteName = entry.commentHandwriteName;
    row.handwriteInnerName = entry.handwriteInnerName;
    // Derived from the metadata, so it is worked out again whenever the metadata is written.
    row.sortPage = db::knowledgeSortPage(sourceType, std::nullopt, entry.metadata);
    const QString digest = requiredValue(entry.md5Hash, "SummaryEntity", "md5Hash");
    row.dataMD5 = digest;
    // Current and last-synced digest get the same value, which marks the row as equal to the
    // server's copy; the handwriting pair below follows the same rule.
    row.lastSyncDataMD5 = std::optional<QString>(digest);
    row.handwriteMD5 = entry.handwriteMD5;
    row.lastSyncHandwriteMD5 = entry.handwriteMD5;
    row.state = db::KnowledgeRecordState::normal;
    row.lastModifiedTime = fromServerMilliseconds(requiredValue(entry.lastModifiedTime, "SummaryEntity", "lastModifiedTime"));
    return row;
}

// Looks the group up by its unique attribute and inserts or updates accordingly, through inner so
// that both statements belong to the transaction of createOrUpdateSummaryGroup. No guard applies:
// a stored group takes the server's values and becomes normal and synced whatever state it was in.
QCoro::Task<> groupInside(QueryAllSummaryGroupsResponseSummaryDOList base, db::SqlExecutor inner) {
    const char* record = "QueryAllSummaryGroupsResponseSummaryDOList";
    const QString attribute = requiredValue(base.uniqueIdentifier, record, "uniqueIdentifier");
    db::KnowledgeBaseCompanion row;
    row.uniqueAttribute = attribute;
    row.serviceId = std::optional<std::int64_t>(requiredValue(base.id, record, "id"));
    row.name = base.name.value_or(QString());
    row.description = base.description;
    const QString digest = requiredValue(base.md5Hash, record, "md5Hash");
    row.dataMD5 = digest;
    row.lastSyncDataMD5 = std::optional<QString>(digest);
    row.state = db::KnowledgeRecordState::normal;
    row.syncState = db::KnowledgeSyncStatus::synced;
    row.creationTime = fromServerMilliseconds(requiredValue(base.creationTime, record, "creationTime"));
    row.lastModifiedTime = fromServerMilliseconds(requiredValue(base.lastModifiedTime, record, "lastModifiedTime"));
    QCoro::Task<std::vector<db::KnowledgeBaseData>> reading = bases(inner, QStringLiteral("unique_attribute = ?1"), {attribute});
    if ((co_await std::move(reading)).empty()) {
        QCoro::Task<std::int64_t> inserting = db::insertRow<KnowledgeBaseTable>(inner, row);
        co_await std::move(inserting);
    } else {
        QCoro::Task<std::int64_t> updating = db::updateRows<KnowledgeBaseTable>(inner, row, QStringLiteral("unique_attribute = ?1"), {attribute});
        co_await std::move(updating);
    }
}

// Turns a stored group back into a local addition: no service id, state added, unsynced and
// modified now. base serves just for its unique attribute; its other members are not written. When
// no group has that attribute, changed stays empty.
QCoro::Task<> toAddInside(db::KnowledgeBaseData base, std::shared_ptr<std::optional<db::KnowledgeBaseData>> changed,
                          db::SqlExecutor inner) {
    db::KnowledgeBaseCompanion row;
    // Assigning an empty optional writes NULL to the column, whereas leaving the member alone
    // would keep the old service id.
    row.serviceId = std::optional<std::int64_t>();
    row.state = db::KnowledgeRecordState::added;
    row.syncState = db::KnowledgeSyncStatus::unsynced;
    row.lastModifiedTime = iw::clock().now();
    QCoro::Task<std::int64_t> updating =
        db::updateRows<KnowledgeBaseTable>(inner, row, QStringLiteral("unique_attribute = ?1"), {base.uniqueAttribute});
    if (co_await std::move(updating) == 0) co_return;
    QCoro::Task<std::vector<db::KnowledgeBaseData>> reading = bases(inner, QStringLiteral("unique_attribute = ?1 LIMIT 1"), {base.uniqueAttribute});
    const std::vector<db::KnowledgeBaseData> rows = co_await std::move(reading);
    if (!rows.empty()) *changed = rows.front();
}

}  // namespace

SyncDao::SyncDao() : database_(DependencyRegistry::instance().find<db::AppDatabase>()) {}

// The copy gets a new index and this object is unchanged. Copies of the result share its index, so
// a write through one of them is reported for the others too.
SyncDao SyncDao::withRowIndex() const {
    SyncDao indexed = *this;
    indexed.index_ = std::make_shared<SyncRowIndex>(database_->executor());
    return indexed;
}

QCoro::Task<std::vector<db::KnowledgeData>> SyncDao::getAllKnowledge() const {
    return entries(database_->executor(), QStringLiteral("1"), {});
}

QCoro::Task<std::optional<db::KnowledgeData>> SyncDao::getSummaryById(std::int64_t id) const {
    return single(entries(database_->executor(), QStringLiteral("id = ?1"), {id}), QStringLiteral("knowledge id %1").arg(id));
}

QCoro::Task<std::optional<db::KnowledgeData>> SyncDao::getKnowledgeByServiceId(std::int64_t serviceId) const {
    const QString what = QStringLiteral("knowledge service id %1").arg(serviceId);
    // The index may be out of date, so the rows are read from the table and their service id is
    // tested again. A row without a service id equals no number and is dropped.
    if (index_)
        return single(indexedRows(database_, index_->idsWithServiceId(serviceId),
                                  [serviceId](const db::KnowledgeData& row) { return row.serviceId == serviceId; }),
                      what);
    return single(entries(database_->executor(), QStringLiteral("service_id = ?1"), {serviceId}), what);
}

QCoro::Task<std::vector<db::KnowledgeData>> SyncDao::getKnowledgeByUniqueIdentifier(QString identifier) const {
    if (index_) return exactIdentifier(indexedRows(database_, index_->idsWithIdentifier(identifier), [](const db::KnowledgeData&) { return true; }),
                                                   identifier);
    return exactIdentifier(entries(database_->executor(), KnowledgeTable::uniqueIdentifierCondition(1),
                                   {KnowledgeTable::uniqueIdentifierNeedle(identifier)}),
                           identifier);
}

QCoro::Task<std::vector<db::KnowledgeData>> SyncDao::getSummariesByGroupUniqueAttribute(QString uniqueAttribute) const {
    return entries(database_->executor(), QStringLiteral("knowledge_base_unique_attribute = ?1"), {std::move(uniqueAttribute)});
}

QCoro::Task<std::vector<db::KnowledgeBaseData>> SyncDao::getAllKnowledgeBase() const {
    return bases(database_->executor(), QStringLiteral("1"), {});
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> SyncDao::getSummaryGroupById(std::int64_t id) const {
    return single(bases(database_->executor(), QStringLiteral("id = ?1"), {id}), QStringLiteral("knowledge base id %1").arg(id));
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> SyncDao::getSummaryGroupByServerId(std::int64_t serviceId) const {
    return single(bases(database_->executor(), QStringLiteral("service_id = ?1"), {serviceId}),
                  QStringLiteral("knowledge base service id %1").arg(serviceId));
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> SyncDao::getSummaryGroupByUniqueIdentifier(QString uniqueAttribute) const {
    // Built before the return, since uniqueAttribute is moved into the parameters there.
    const QString what = QStringLiteral("knowledge base attribute ") + uniqueAttribute;
    return single(bases(database_->executor(), QStringLiteral("unique_attribute = ?1"), {std::move(uniqueAttribute)}), what);
}

// Touches just the rows that are locked, so the answer is the number of locks released.
// LocalRepository skips a row and reports 0 for as long as it is locked.
QCoro::Task<std::int64_t> SyncDao::clearSyncLocks() const {
    db::KnowledgeCompanion row;
    row.syncLock = false;
    QCoro::Task<std::int64_t> writing = db::updateRows<KnowledgeTable>(database_->executor(), row, QStringLiteral("sync_lock = 1"), db::SqlParams{});
    if (!index_) return writing;
    return noted(std::move(writing), [index = index_](std::int64_t changes) { index->wrote(changes); });
}

QCoro::Task<std::int64_t> SyncDao::updateSummary(std::int64_t id, SummaryStateChanges changes, std::optional<RowGuard> guard) const {
    db::KnowledgeCompanion row;
    row.state = changes.state;
    row.syncState = changes.syncState;
    row.serviceId = changes.serviceId;
    row.commentHandwriteName = changes.commentHandwriteName;
    row.handwriteInnerName = changes.handwriteInnerName;
    row.handwriteMD5 = changes.handwriteMD5;
    row.lastSyncHandwriteMD5 = changes.lastSyncHandwriteMD5;
    row.lastSyncDataMD5 = changes.lastSyncDataMD5;
    // Unlike the members above, which carry their own unset state, this one is copied when it
    // holds a value, so leaving it out keeps the stored time.
    if (changes.lastModifiedTime) row.lastModifiedTime = *changes.lastModifiedTime;
    db::SqlParams params{id};
    const QString where = guarded("id", guard, params);
    QCoro::Task<std::int64_t> writing = db::updateRows<KnowledgeTable>(database_->executor(), row, where, std::move(params));
    if (!index_) return writing;
    // Without a new service id the lookup keys are unchanged and a count is enough. With one,
    // possibly null, the index needs the row id and the new value.
    if (!changes.serviceId.present()) return noted(std::move(writing), [index = index_](std::int64_t changed) { index->wrote(changed); });
    return noted(std::move(writing), [index = index_, id, serviceId = changes.serviceId.value()](std::int64_t changed) {
        index->serviceIdSet(id, serviceId, changed);
    });
}

QCoro::Task<std::int64_t> SyncDao::deleteKnowledge(std::int64_t id) const {
    QCoro::Task<std::int64_t> deleting = deleteRow(database_->executor(), QStringLiteral("knowledge"), id);
    if (!index_) return deleting;
    return noted(std::move(deleting), [index = index_, id](std::int64_t changes) { index->removed(id, changes); });
}

QCoro::Task<std::int64_t> SyncDao::createSummary(SummaryEntity entry) const {
    db::KnowledgeCompanion row = serverColumns(entry);
    row.syncState = db::KnowledgeSyncStatus::synced;
    row.creationTime = fromServerMilliseconds(requiredValue(entry.creationTime, "SummaryEntity", "creationTime"));
    QCoro::Task<std::int64_t> inserting = db::insertRow<KnowledgeTable>(database_->executor(), row);
    if (!index_) return inserting;
    // serverColumns has required entry.id by now, which the read of *entry.id relies on. The
    // lambda owns copies, since it runs after entry is gone.
    return noted(std::move(inserting), [index = index_, serviceId = *entry.id, metadata = entry.metadata](std::int64_t id) {
        index->inserted(id, serviceId, metadata);
    });
}

QCoro::Task<std::int64_t> SyncDao::updateSummaryByServiceId(SummaryEntity entry, std::optional<RowGuard> guard) const {
    const db::KnowledgeCompanion row = serverColumns(entry);
    db::SqlParams params{*entry.id};
    const QString where = guarded("service_id", guard, params);
    QCoro::Task<std::int64_t> writing = db::updateRows<KnowledgeTable>(database_->executor(), row, where, std::move(params));
    if (!index_) return writing;
    // The row keeps its service id, which was the search key, but new metadata may bring a new
    // identifier, so the index is given the metadata.
    return noted(std::move(writing), [index = index_, serviceId = *entry.id, metadata = entry.metadata](std::int64_t changes) {
        index->metadataSet(serviceId, metadata, changes);
    });
}

QCoro::Task<> SyncDao::createOrUpdateSummaryGroup(QueryAllSummaryGroupsResponseSummaryDOList base) const {
    // One transaction, so that the read and the write see the same row.
    QCoro::Task<> writing = database_->executor().transaction([base](const db::SqlExecutor& inner) { return groupInside(base, inner); });
    if (!index_) return writing;
    return notedUnknown(std::move(writing), index_);
}

// Marks the group as normal and synced in the same statement. serviceId and lastSyncDataMD5 are
// Values: an unset one leaves its column as it is, an empty optional inside writes NULL.
QCoro::Task<std::int64_t> SyncDao::updateSummaryGroupById(std::int64_t id, db::Value<std::optional<std::int64_t>> serviceId,
                                                          db::Value<std::optional<QString>> lastSyncDataMD5) const {
    db::KnowledgeBaseCompanion row;
    row.state = db::KnowledgeRecordState::normal;
    row.syncState = db::KnowledgeSyncStatus::synced;
    row.serviceId = serviceId;
    row.lastSyncDataMD5 = lastSyncDataMD5;
    QCoro::Task<std::int64_t> writing = db::updateRows<KnowledgeBaseTable>(database_->executor(), row, QStringLiteral("id = ?1"), {id});
    if (!index_) return writing;
    // Nothing here names a key of a knowledge row, so a bare count is reported;
    // deleteKnowledgeBase does the same.
    return noted(std::move(writing), [index = index_](std::int64_t changes) { index->wrote(changes); });
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> SyncDao::updateSummaryGroup(db::KnowledgeBaseData base) const {
    // The transaction body returns no value, so the row comes back through this shared slot, which
    // the lambda keeps alive. index_ is read after the await, so this SyncDao must live until the
    // task ends.
    const auto changed = std::make_shared<std::optional<db::KnowledgeBaseData>>();
    QCoro::Task<> updating = database_->executor().transaction(
        [base, changed](const db::SqlExecutor& inner) { return toAddInside(base, changed, inner); });
    co_await std::move(updating);
    if (index_) index_->lost();
    co_return *changed;
}

QCoro::Task<std::int64_t> SyncDao::deleteKnowledgeBase(std::int64_t id) const {
    QCoro::Task<std::int64_t> deleting = deleteRow(database_->executor(), QStringLiteral("knowledge_base"), id);
    if (!index_) return deleting;
    return noted(std::move(deleting), [index = index_](std::int64_t changes) { index->wrote(changes); });
}

}  // namespace iw::knowledge_base
