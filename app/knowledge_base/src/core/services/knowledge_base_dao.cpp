/*
 * Reads and writes rows of the knowledge_base table. Single reads and writes run as coroutines,
 * while watchAll and basesWithCounts return a KnowledgeQuery that joins the database, the SQL and
 * a row mapper. Inserts and updates read the row back and return it as stored. Deleting only sets
 * the state, so the row stays in the table and lookups for live bases must add the kLive
 * condition.
 */
#include "knowledge_base/core/services/knowledge_base_dao.h"

#include "live_rows.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/exceptions/knowledge_exceptions.h"

#include "lib_base/database/table_writes.h"

namespace iw::knowledge_base {
namespace {

using db::KnowledgeBaseTable;

// The statements run in free coroutines that hold their own copy of the executor: an accessor
// may be a temporary, or be replaced while a statement is on its way.
QCoro::Task<std::optional<db::KnowledgeBaseData>> selectBase(db::SqlExecutor executor, QString where, db::SqlParams params) {
    // The condition is pasted into the SQL, so it must be fixed text with values passed through
    // params. LIMIT 1 comes last, which lets a caller end the condition with ORDER BY.
    QCoro::Task<db::SqlResult> selecting =
        executor.select(QStringLiteral("SELECT * FROM knowledge_base WHERE ") + where + QStringLiteral(" LIMIT 1"), std::move(params));
    const db::SqlResult rows = co_await std::move(selecting);
    if (rows.rows.empty()) co_return std::nullopt;
    co_return KnowledgeBaseTable::map(rows, 0);
}

// Looks up by id without the kLive condition, so an update that changes the state can still return
// its row. A missing row is an exception here, not an empty result.
QCoro::Task<db::KnowledgeBaseData> readBack(db::SqlExecutor executor, std::int64_t id) {
    QCoro::Task<std::optional<db::KnowledgeBaseData>> reading = selectBase(executor, QStringLiteral("id = ?1"), {id});
    const std::optional<db::KnowledgeBaseData> stored = co_await std::move(reading);
    if (!stored) throw KnowledgeBaseNotFoundException();
    co_return *stored;
}

// Returns the row as the database holds it, including the new id.
QCoro::Task<db::KnowledgeBaseData> insertBase(db::SqlExecutor executor, db::KnowledgeBaseCompanion row) {
    QCoro::Task<std::int64_t> inserting = db::insertRow<KnowledgeBaseTable>(executor, std::move(row));
    const std::int64_t id = co_await std::move(inserting);
    QCoro::Task<db::KnowledgeBaseData> reading = readBack(executor, id);
    co_return co_await std::move(reading);
}

QCoro::Task<db::KnowledgeBaseData> updateBase(db::SqlExecutor executor, std::int64_t id, db::KnowledgeBaseCompanion changes) {
    QCoro::Task<std::int64_t> updating = db::updateRows<KnowledgeBaseTable>(executor, std::move(changes), QStringLiteral("id = ?1"), {id});
    // No changed row means that the id does not exist, so this throws before trying to read.
    if (co_await std::move(updating) == 0) throw KnowledgeBaseNotFoundException();
    QCoro::Task<db::KnowledgeBaseData> reading = readBack(executor, id);
    co_return co_await std::move(reading);
}

// Wraps the built-in record in a task, so that the lookups below can return it in the same form as
// a query result.
QCoro::Task<std::optional<db::KnowledgeBaseData>> defaultBase() { co_return constants::defaultKnowledgeBase(); }

}  // namespace

std::vector<db::KnowledgeBaseData> mapBases(const db::SqlResult& rows) {
    std::vector<db::KnowledgeBaseData> bases;
    bases.reserve(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) bases.push_back(KnowledgeBaseTable::map(rows, i));
    return bases;
}

// The executor is taken from the member because the parameter has already been moved from;
// database_ must therefore be declared before executor_.
KnowledgeBaseDao::KnowledgeBaseDao(std::shared_ptr<const db::AppDatabase> database)
    : database_(std::move(database)), executor_(database_->executor()) {}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeBaseDao::selectOne(QString where, db::SqlParams params) const {
    return selectBase(executor_, std::move(where), std::move(params));
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeBaseDao::getById(std::int64_t id) const {
    return selectOne(QStringLiteral("id = ?1 AND ") + kLive, {id});
}

// Lists the live bases, most recently modified first.
KnowledgeQuery<std::vector<db::KnowledgeBaseData>> KnowledgeBaseDao::watchAll() const {
    return {database_, QStringLiteral("SELECT * FROM knowledge_base WHERE ") + kLive + QStringLiteral(" ORDER BY last_modified_time DESC"),
            {}, &mapBases};
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeBaseDao::getByUniqueAttribute(QString uniqueAttribute) const {
    // An empty attribute means the default base, which is answered without a query.
    if (uniqueAttribute.isEmpty()) return defaultBase();
    return selectOne(QStringLiteral("unique_attribute = ?1 AND ") + kLive, {std::move(uniqueAttribute)});
}

// Leaves out kLive, so a base marked as deleted can be found too.
QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeBaseDao::getByUniqueAttributeIncludeDeleted(QString uniqueAttribute) const {
    if (uniqueAttribute.isEmpty()) return defaultBase();
    return selectOne(QStringLiteral("unique_attribute = ?1"), {std::move(uniqueAttribute)});
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeBaseDao::getByName(QString name) const {
    // If several live bases share the name, the one with the lowest id is returned.
    return selectOne(QStringLiteral("name = ?1 AND ") + kLive + QStringLiteral(" ORDER BY id"), {std::move(name)});
}

KnowledgeQuery<std::vector<KnowledgeBaseWithCount>> KnowledgeBaseDao::basesWithCounts() const {
    // The outer join keeps bases without entries, and COUNT(k.id) skips the NULL it yields for
    // them, giving 0. The state test on the entries must stay in the ON part: in WHERE it would
    // remove those bases. A base with two entries in other states and one in state 1 gets the
    // count 2.
    const QString sql = QStringLiteral(
        "SELECT kb.*, COUNT(k.id) AS knowledge_count FROM knowledge_base kb "
        "LEFT OUTER JOIN knowledge k ON k.knowledge_base_unique_attribute = kb.unique_attribute AND k.state != 1 "
        "WHERE kb.state != 1 GROUP BY kb.id ORDER BY kb.last_modified_time DESC");
    return {database_, sql, {}, [](const db::SqlResult& rows) {
                std::vector<KnowledgeBaseWithCount> counted;
                // The count is read by column name, so it does not depend on how many columns kb.*
                // brings.
                for (std::size_t i = 0; i < rows.rows.size(); ++i)
                    counted.push_back({KnowledgeBaseTable::map(rows, i),
                                       std::get<std::int64_t>(rows.value(i, QStringLiteral("knowledge_count")))});
                return counted;
            }};
}

QCoro::Task<db::KnowledgeBaseData> KnowledgeBaseDao::insertKnowledgeBase(db::KnowledgeBaseCompanion row) const {
    return insertBase(executor_, std::move(row));
}

QCoro::Task<db::KnowledgeBaseData> KnowledgeBaseDao::updateById(std::int64_t id, db::KnowledgeBaseCompanion changes) const {
    return updateBase(executor_, id, std::move(changes));
}

// Marks the row as deleted and returns the number of changed rows. Unlike updateById, an unknown
// id gives 0 and no exception.
QCoro::Task<std::int64_t> KnowledgeBaseDao::deleteById(std::int64_t id) const {
    db::KnowledgeBaseCompanion deleted;
    deleted.state = db::KnowledgeRecordState::deleted;
    return db::updateRows<KnowledgeBaseTable>(executor_, deleted, QStringLiteral("id = ?1"), {id});
}

}  // namespace iw::knowledge_base
