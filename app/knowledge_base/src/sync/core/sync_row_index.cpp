/*
 * Answers which knowledge rows carry a given server id or identifier from an in-memory copy of
 * those keys. Each lookup first runs current(), which compares a two-part SQLite mark with the
 * remembered one and rereads the whole table when they differ. The code that writes rows reports
 * its changes through the insert, set, remove and wrote methods, which patch the copy and advance
 * the mark by the same count, so reported writes cost no reread. A write that goes unreported
 * leaves the remembered mark behind and the next lookup reads everything again.
 */
#include "knowledge_base/sync/core/sync_row_index.h"

#include "lib_base/database/knowledge_pages.h"

namespace iw::knowledge_base {

// Gives no key for null metadata, for text that is no JSON object, and for an identifier that is
// absent or not a string; such a row cannot be found by identifier.
std::optional<QString> SyncRowIndex::identifierOf(const std::optional<QString>& metadata) {
    if (!metadata) return std::nullopt;
    const std::optional<nlohmann::ordered_json> object = db::parseMetadataObject(*metadata);
    if (!object) return std::nullopt;
    const auto found = object->find("unique_identifier");
    if (found == object->end() || !found->is_string()) return std::nullopt;
    QString identifier = QString::fromStdString(found->get<std::string>());
    // Only where the table's own condition would find it in the stored text.
    if (!metadata->contains(db::KnowledgeTable::uniqueIdentifierNeedle(identifier))) return std::nullopt;
    return identifier;
}

void SyncRowIndex::Rows::put(std::int64_t id, Keys row) {
    // The old keys must go first, since they tell which sets hold the id. If row 7 moves from
    // service id 3 to 5, drop takes 7 out of the set for 3; otherwise it would be found under
    // both.
    drop(id);
    if (row.serviceId) byServiceId[*row.serviceId].insert(id);
    if (row.identifier) byIdentifier[*row.identifier].insert(id);
    keys[id] = std::move(row);
}

void SyncRowIndex::Rows::drop(std::int64_t id) {
    const auto found = keys.find(id);
    if (found == keys.end()) return;
    if (found->second.serviceId) {
        const auto holders = byServiceId.find(*found->second.serviceId);
        // The find result needs no end check: put enters the id here whenever it stores a service
        // id in keys, and the two are only changed together.
        holders->erase(id);
        // No empty set is kept, so a key exists only while some row holds it.
        if (holders->empty()) byServiceId.erase(holders);
    }
    if (found->second.identifier) {
        const auto holders = byIdentifier.find(*found->second.identifier);
        holders->erase(id);
        if (holders->empty()) byIdentifier.erase(holders);
    }
    keys.erase(found);
}

// total_changes() counts rows changed through this connection, while data_version moves when
// another connection commits. Either one alone would miss the other's writes.
QCoro::Task<SyncRowIndex::Mark> SyncRowIndex::markOf(db::SqlExecutor executor) {
    QCoro::Task<db::SqlResult> counting = executor.select(QStringLiteral("SELECT total_changes()"));
    const db::SqlResult own = co_await std::move(counting);
    QCoro::Task<db::SqlResult> versioning = executor.select(QStringLiteral("PRAGMA data_version"));
    const db::SqlResult others = co_await std::move(versioning);
    co_return Mark{std::get<std::int64_t>(own.rows.at(0).values.at(0)), std::get<std::int64_t>(others.rows.at(0).values.at(0))};
}

QCoro::Task<SyncRowIndex::Read> SyncRowIndex::readAll(db::SqlExecutor executor) {
    // The mark first: the rows read after it hold every write it counts.
    QCoro::Task<Mark> marking = markOf(executor);
    const Mark mark = co_await std::move(marking);
    QCoro::Task<Rows> reading = executor.selectMapped<Rows>(
        QStringLiteral("SELECT id, service_id, metadata FROM knowledge"), {}, [](const db::SqlResult& result) {
            Rows rows;
            for (const db::SqlRow& row : result.rows) {
                Keys keys;
                if (const auto* serviceId = std::get_if<std::int64_t>(&row.values.at(1))) keys.serviceId = *serviceId;
                if (const auto* metadata = std::get_if<QString>(&row.values.at(2))) keys.identifier = identifierOf(*metadata);
                rows.put(std::get<std::int64_t>(row.values.at(0)), std::move(keys));
            }
            return rows;
        });
    Rows rows = co_await std::move(reading);
    co_return Read{mark, std::move(rows)};
}

QCoro::Task<> SyncRowIndex::current() {
    if (mark_) {
        QCoro::Task<Mark> marking = markOf(executor_);
        if (co_await std::move(marking) == *mark_) co_return;
    }
    QCoro::Task<Read> reading = readAll(executor_);
    Read read = co_await std::move(reading);
    // Both are replaced only after the read has succeeded; if it throws, the old mark stays and
    // the next lookup tries again.
    rows_ = std::move(read.rows);
    mark_ = read.mark;
}

QCoro::Task<std::vector<std::int64_t>> SyncRowIndex::idsWithServiceId(std::int64_t serviceId) {
    QCoro::Task<> refreshing = current();
    co_await std::move(refreshing);
    const auto found = rows_.byServiceId.constFind(serviceId);
    if (found == rows_.byServiceId.constEnd()) co_return std::vector<std::int64_t>{};
    co_return std::vector<std::int64_t>(found->begin(), found->end());
}

QCoro::Task<std::vector<std::int64_t>> SyncRowIndex::idsWithIdentifier(QString identifier) {
    QCoro::Task<> refreshing = current();
    co_await std::move(refreshing);
    const auto found = rows_.byIdentifier.constFind(identifier);
    if (found == rows_.byIdentifier.constEnd()) co_return std::vector<std::int64_t>{};
    co_return std::vector<std::int64_t>(found->begin(), found->end());
}

void SyncRowIndex::counted(std::int64_t changes) {
    // Before the first read there is no mark to advance, and that read replaces the rows anyway.
    if (mark_) mark_->ownChanges += changes;
}

void SyncRowIndex::inserted(std::int64_t id, std::optional<std::int64_t> serviceId, const std::optional<QString>& metadata) {
    rows_.put(id, Keys{serviceId, identifierOf(metadata)});
    counted(1);
}

void SyncRowIndex::serviceIdSet(std::int64_t id, std::optional<std::int64_t> serviceId, std::int64_t changes) {
    if (changes > 0) {
        const auto found = rows_.keys.find(id);
        // Starts from the stored keys so that the identifier survives a change of service id.
        Keys keys = found == rows_.keys.end() ? Keys{} : found->second;
        keys.serviceId = serviceId;
        rows_.put(id, std::move(keys));
    }
    counted(changes);
}

void SyncRowIndex::metadataSet(std::int64_t serviceId, const std::optional<QString>& metadata, std::int64_t changes) {
    if (changes > 0) {
        const auto holders = rows_.byServiceId.constFind(serviceId);
        // A copy, because put calls drop, which erases from this very set and may remove it while
        // the loop is running.
        const std::set<std::int64_t> ids = holders == rows_.byServiceId.constEnd() ? std::set<std::int64_t>{} : *holders;
        for (const std::int64_t id : ids) rows_.put(id, Keys{serviceId, identifierOf(metadata)});
    }
    counted(changes);
}

void SyncRowIndex::removed(std::int64_t id, std::int64_t changes) {
    if (changes > 0) rows_.drop(id);
    counted(changes);
}

// Advances the mark alone, which fits only writes that leave service ids and metadata as they are.
void SyncRowIndex::wrote(std::int64_t changes) { counted(changes); }

}  // namespace iw::knowledge_base
