/*
 * Reads and writes rows of the knowledge table. One-time reads go through selectRows to a free
 * coroutine, while list and the summary queries return a KnowledgeQuery made of the database, the
 * SQL, its parameters and a mapper. Conditions and sort orders are joined into the SQL as text, so
 * they must come from this code, with outside values bound as parameters. Deleting only sets the
 * state, so a read returns deleted entries too unless it adds kLive or its own state test.
 */
#include "knowledge_base/core/services/knowledge_dao.h"

#include "live_rows.h"

#include "lib_base/database/knowledge_pages.h"
#include "lib_base/database/table_writes.h"

#include <algorithm>
#include <set>

namespace iw::knowledge_base {
namespace {

using db::KnowledgeTable;

// Ends in WHERE, so a user must append a condition; an empty one would break the statement.
const QString kSelect = QStringLiteral("SELECT * FROM knowledge WHERE ");

// "?1, ?2, …" for the ids, bound in order.
QString placeholders(std::size_t count) {
    QStringList marks;
    // Numbering starts at 1: a count of 3 gives "?1, ?2, ?3". A count of 0 gives an empty text,
    // which leaves IN () in the statements of deleteByIds and selectByIds.
    for (std::size_t i = 1; i <= count; ++i) marks << QStringLiteral("?%1").arg(i);
    return marks.join(QStringLiteral(", "));
}

// Keeps the order of the ids, so the first one is bound to ?1.
db::SqlParams idParams(const std::vector<std::int64_t>& ids) { return db::SqlParams(ids.begin(), ids.end()); }

// Maps rows in query order into the list form that the screens watch; mapRows does the same for
// plain entries.
KnowledgeList wrap(const db::SqlResult& rows) {
    KnowledgeList list;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) list.push_back({KnowledgeTable::map(rows, i)});
    return list;
}

// Declared early because selectEntries uses it before its definition further down.
std::vector<db::KnowledgeData> mapRows(const db::SqlResult& rows);

// The statements run in free coroutines that hold their own copy of the executor: an accessor
// may be a temporary, or be replaced while a statement is on its way.
QCoro::Task<std::vector<db::KnowledgeData>> selectEntries(db::SqlExecutor executor, QString where, db::SqlParams params) {
    // Nothing is added after the condition, so callers may end it with their own ORDER BY.
    QCoro::Task<db::SqlResult> selecting = executor.select(kSelect + where, std::move(params));
    const db::SqlResult rows = co_await std::move(selecting);
    co_return mapRows(rows);
}

// Reads the new row back by its id, so the caller gets the stored values and not just the ones it
// passed in.
QCoro::Task<db::KnowledgeData> insertEntry(db::SqlExecutor executor, db::KnowledgeCompanion row) {
    QCoro::Task<std::int64_t> inserting = db::insertRow<KnowledgeTable>(executor, std::move(row));
    const std::int64_t id = co_await std::move(inserting);
    QCoro::Task<std::vector<db::KnowledgeData>> reading = selectEntries(executor, QStringLiteral("id = ?1"), {id});
    const std::vector<db::KnowledgeData> stored = co_await std::move(reading);
    // Throws std::out_of_range if the row is already gone when it is read.
    co_return stored.at(0);
}

// Turns a read of several rows into an optional first row, so no match becomes nullopt and not an
// error.
QCoro::Task<std::optional<db::KnowledgeData>> firstEntry(QCoro::Task<std::vector<db::KnowledgeData>> reading) {
    const std::vector<db::KnowledgeData> rows = co_await std::move(reading);
    if (rows.empty()) co_return std::nullopt;
    co_return rows.front();
}

// Expects a statement whose first row starts with an integer, as COUNT gives even for an empty
// table; other results throw.
QCoro::Task<std::int64_t> countOf(db::SqlExecutor executor, QString sql) {
    QCoro::Task<db::SqlResult> counting = executor.select(std::move(sql));
    const db::SqlResult rows = co_await std::move(counting);
    co_return std::get<std::int64_t>(rows.rows.at(0).values.at(0));
}

}  // namespace

// Makes the file-local mapRows reachable from outside; watchKnowledgeById uses it as its mapper.
std::vector<db::KnowledgeData> mapEntries(const db::SqlResult& rows) { return mapRows(rows); }

namespace {
std::vector<db::KnowledgeData> mapRows(const db::SqlResult& rows) {
    std::vector<db::KnowledgeData> entries;
    entries.reserve(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) entries.push_back(KnowledgeTable::map(rows, i));
    return entries;
}
}  // namespace

KnowledgeDao::KnowledgeDao(std::shared_ptr<const db::AppDatabase> database)
    : database_(std::move(database)), executor_(database_->executor()) {}

QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::selectRows(QString where, db::SqlParams params) const {
    return selectEntries(executor_, std::move(where), std::move(params));
}

// The order text cannot be bound as a parameter, so it must be built from fixed column names, as
// _applySorting does.
KnowledgeQuery<KnowledgeList> KnowledgeDao::list(QString where, db::SqlParams params, QString order) const {
    return {database_, kSelect + where + QStringLiteral(" ORDER BY ") + order, std::move(params), &wrap};
}

QCoro::Task<db::KnowledgeData> KnowledgeDao::insertKnowledge(db::KnowledgeCompanion row) const {
    return insertEntry(executor_, std::move(row));
}

// Returns the number of changed rows, so an unknown id gives 0. Unlike
// KnowledgeBaseDao::updateById, it neither throws nor reads the row back.
QCoro::Task<std::int64_t> KnowledgeDao::updateKnowledge(std::int64_t id, db::KnowledgeCompanion changes) const {
    return db::updateRows<KnowledgeTable>(executor_, std::move(changes), QStringLiteral("id = ?1"), {id});
}

// The path is part of the condition, so the change applies only while the entry still has that
// path. If it was moved in the meantime, the result is 0 and the row is untouched.
QCoro::Task<std::int64_t> KnowledgeDao::updateKnowledgeAtPath(std::int64_t id, QString path, db::KnowledgeCompanion changes) const {
    return db::updateRows<KnowledgeTable>(executor_, std::move(changes), QStringLiteral("id = ?1 AND source_path = ?2"),
                                          {id, std::move(path)});
}

QCoro::Task<std::int64_t> KnowledgeDao::deleteById(std::int64_t id) const {
    return deleteByIds({id});
}

// Marks the entries as deleted in one statement: the ids 4 and 9 give "id IN (?1, ?2)". The result
// can be lower than the number of ids, since unknown ids match nothing and a repeated id counts
// once.
QCoro::Task<std::int64_t> KnowledgeDao::deleteByIds(std::vector<std::int64_t> ids) const {
    db::KnowledgeCompanion deleted;
    deleted.state = db::KnowledgeRecordState::deleted;
    // An empty list matches no row.
    return db::updateRows<KnowledgeTable>(executor_, deleted, QStringLiteral("id IN (%1)").arg(placeholders(ids.size())), idParams(ids));
}

// Gives nullopt both for an unknown id and for an entry that fails kLive.
QCoro::Task<std::optional<db::KnowledgeData>> KnowledgeDao::getKnowledgeById(std::int64_t id) const {
    return firstEntry(selectRows(QStringLiteral("id = ?1 AND ") + kLive, {id}));
}

// Yields a vector with at most one entry; it becomes empty once the entry is no longer live.
KnowledgeQuery<std::vector<db::KnowledgeData>> KnowledgeDao::watchKnowledgeById(std::int64_t id) const {
    return {database_, kSelect + QStringLiteral("id = ?1 AND ") + kLive, {id}, &mapEntries};
}

// Has neither kLive nor ORDER BY, so deleted entries are included and the order of the ids is not
// kept; _sortKnowledgeIds can restore that order.
QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::selectByIds(std::vector<std::int64_t> ids) const {
    return selectRows(QStringLiteral("id IN (%1)").arg(placeholders(ids.size())), idParams(ids));
}

// Without kLive, entries of the base that are marked as deleted are returned as well.
QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::getByBaseUniqueAttribute(QString uniqueAttribute) const {
    return selectRows(QStringLiteral("knowledge_base_unique_attribute = ?1"), {std::move(uniqueAttribute)});
}

// Can return several entries, the most recently modified first; id DESC settles equal times, so
// the order does not vary between calls.
QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::getByUniqueIdentifierCandidates(QString identifier) const {
    return selectRows(kLive + QStringLiteral(" AND ") + KnowledgeTable::uniqueIdentifierCondition(1) +
                          QStringLiteral(" ORDER BY last_modified_time DESC, id DESC"),
                      {KnowledgeTable::uniqueIdentifierNeedle(identifier)});
}

// The same search and order without kLive, so that deleted entries are also candidates.
QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::getByUniqueIdentifierCandidatesIncludeDeleted(QString identifier) const {
    return selectRows(KnowledgeTable::uniqueIdentifierCondition(1) + QStringLiteral(" ORDER BY last_modified_time DESC, id DESC"),
                      {KnowledgeTable::uniqueIdentifierNeedle(identifier)});
}

// Goes through the whole table, deleted entries included, and pairs each id with the identifier
// found in its metadata, in ascending order of id. The JSON is parsed inside the mapper, which
// means no full KnowledgeData is built for a row.
QCoro::Task<std::vector<std::pair<std::int64_t, QString>>> KnowledgeDao::uniqueIdentifiers() const {
    using Identifiers = std::vector<std::pair<std::int64_t, QString>>;
    return executor_.selectMapped<Identifiers>(QStringLiteral("SELECT id, metadata FROM knowledge ORDER BY id"), {}, [](const db::SqlResult& rows) {
        Identifiers identifiers;
        for (const db::SqlRow& row : rows.rows) {
            const auto* metadata = std::get_if<QString>(&row.values.at(1));
            // NULL metadata is not a string variant, so the row is passed over.
            if (metadata == nullptr) continue;
            const std::optional<nlohmann::ordered_json> object = db::parseMetadataObject(*metadata);
            // Metadata that yields no JSON object skips its row instead of failing the whole read.
            if (!object) continue;
            const auto found = object->find("unique_identifier");
            // A missing key or a value of another type is left out; calling get on a non-string
            // would throw.
            if (found != object->end() && found->is_string())
                identifiers.emplace_back(std::get<std::int64_t>(row.values.at(0)), QString::fromStdString(found->get<std::string>()));
        }
        return identifiers;
    });
}

QCoro::Task<std::vector<db::KnowledgeData>> KnowledgeDao::getBySourcePathNewestFirst(QString sourcePath) const {
    return selectRows(kLive + QStringLiteral(" AND source_path = ?1 ORDER BY last_modified_time DESC, id DESC"),
                      {std::move(sourcePath)});
}

// Builds the text after ORDER BY from the numbers used in the sort menu. Order 1 with type 2 gives
// "creation_time ASC, id DESC"; order 2 with type 3 gives "last_modified_time DESC, id DESC".
// Other numbers fall back to descending and to the modification time. Among equal times the higher
// id comes first in both directions.
QString KnowledgeDao::_applySorting(std::int64_t sortOrder, std::int64_t sortType) {
    return (sortType == 2 ? QStringLiteral("creation_time") : QStringLiteral("last_modified_time")) +
           (sortOrder == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + QStringLiteral(", id DESC");
}

KnowledgeQuery<KnowledgeList> KnowledgeDao::byBaseUniqueAttribute(QString uniqueAttribute, std::int64_t sortOrder,
                                                                  std::int64_t sortType) const {
    return list(kLive + QStringLiteral(" AND knowledge_base_unique_attribute = ?1"), {std::move(uniqueAttribute)},
                _applySorting(sortOrder, sortType));
}

KnowledgeQuery<KnowledgeList> KnowledgeDao::all(std::int64_t sortOrder, std::int64_t sortType) const {
    return list(kLive, {}, _applySorting(sortOrder, sortType));
}

KnowledgeQuery<KnowledgeList> KnowledgeDao::bySourceType(std::int64_t sourceType, std::int64_t sortOrder,
                                                         std::int64_t sortType) const {
    return list(kLive + QStringLiteral(" AND source_type = ?1"), {sourceType}, _applySorting(sortOrder, sortType));
}

KnowledgeQuery<KnowledgeList> KnowledgeDao::byBook(QString sourcePath, std::optional<std::int64_t> pageSortOrder) const {
    // Without a stored page order the book is listed from its first page on; values other than 1
    // mean descending.
    const bool ascending = !pageSortOrder || *pageSortOrder == 1;
    return list(kLive + QStringLiteral(" AND source_path = ?1"), {std::move(sourcePath)},
                QStringLiteral("sort_page ") + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")) + QStringLiteral(", id DESC"));
}

KnowledgeQuery<KnowledgeList> KnowledgeDao::searchKnowledgeListByKey(QString key) const {
    // The percent signs around the bound key make it match anywhere in the content. An empty key
    // gives "%%", which matches all live entries whose content is not NULL.
    return list(kLive + QStringLiteral(" AND content LIKE ?1"), {u'%' + key + u'%'}, QStringLiteral("creation_time DESC"));
}

QCoro::Task<std::int64_t> KnowledgeDao::countDefault() const {
    // Both forms of having no base count as the default one. NULL needs its own test, because
    // comparing it with '' is not true in SQL.
    return countOf(executor_, QStringLiteral("SELECT COUNT(id) FROM knowledge WHERE state != 1 AND "
                                             "(knowledge_base_unique_attribute = '' OR knowledge_base_unique_attribute IS NULL)"));
}

// Returns the paths in use for each source type, with the most recently modified path first.
// DISTINCT covers the time as well, so a path can come back in several rows, and the mapper
// reduces them to the latest time.
KnowledgeQuery<SourcePaths> KnowledgeDao::sourcePaths() const {
    const QString sql = QStringLiteral(
        "SELECT DISTINCT source_type, source_path, last_modified_time FROM knowledge "
        "WHERE state != 1 AND source_path IS NOT NULL AND source_path != ''");
    return {database_, sql, {}, [](const db::SqlResult& rows) {
                std::map<std::int64_t, std::map<QString, std::int64_t>> latest;
                for (const db::SqlRow& row : rows.rows) {
                    // A new path starts at the lowest possible number, so its first real time wins
                    // the max below. Rows for a.pdf at 10 and 30 leave 30.
                    std::int64_t& at = latest[std::get<std::int64_t>(row.values[0])]
                                           .try_emplace(std::get<QString>(row.values[1]), std::numeric_limits<std::int64_t>::min())
                                           .first->second;
                    at = std::max(at, std::get<std::int64_t>(row.values[2]));
                }
                SourcePaths paths;
                for (const auto& [type, times] : latest) {
                    std::vector<std::pair<QString, std::int64_t>> ordered(times.begin(), times.end());
                    // The map supplies the paths in alphabetical order, and the stable sort keeps
                    // that order for equal times. With a.pdf at 30, b.pdf at 20 and c.pdf at 30
                    // the list is a, c, b.
                    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
                    QStringList& list = paths[type];
                    for (const auto& entry : ordered) list << entry.first;
                }
                return paths;
            }};
}

// Source types without a counted entry do not appear at all, so a reader must treat a missing type
// as 0. The query sets no order for the pairs.
KnowledgeQuery<SourceTypeCounts> KnowledgeDao::sourceTypeCounts() const {
    return {database_, QStringLiteral("SELECT source_type, COUNT(id) FROM knowledge WHERE state != 1 GROUP BY source_type"), {},
            [](const db::SqlResult& rows) {
                SourceTypeCounts counts;
                for (const db::SqlRow& row : rows.rows)
                    counts.emplace_back(std::get<std::int64_t>(row.values[0]), std::get<std::int64_t>(row.values[1]));
                return counts;
            }};
}

// Puts found ids back into the requested order and drops those that were not found: requested 5,
// 2, 9 with found 2, 5 gives 5, 2. An id requested twice stays twice.
std::vector<std::int64_t> KnowledgeDao::_sortKnowledgeIds(const std::vector<std::int64_t>& requestedIds,
                                                          const std::vector<std::int64_t>& foundIds) {
    // A set keeps the lookup cheap for long lists; the order of foundIds plays no part in the
    // result.
    const std::set<std::int64_t> found(foundIds.begin(), foundIds.end());
    std::vector<std::int64_t> ordered;
    for (const std::int64_t id : requestedIds)
        if (found.contains(id)) ordered.push_back(id);
    return ordered;
}

}  // namespace iw::knowledge_base
