#pragma once
// The table accessor of knowledge_base: single statements with bound values. A live base is one
// whose state is not deleted. Bound to one database (and, inside a transaction, to its
// executor). UI thread only.

#include "knowledge_base/core/services/knowledge_query.h"
#include "knowledge_base/data/model/knowledge_base_with_count.h"

#include "lib_base/database/app_database.h"

#include <optional>
#include <vector>

namespace iw::knowledge_base {

class KnowledgeBaseDao {
public:
    explicit KnowledgeBaseDao(std::shared_ptr<const db::AppDatabase> database);
    // The same accessor on the executor of a transaction.
    KnowledgeBaseDao within(const db::SqlExecutor& inner) const { return KnowledgeBaseDao(database_, inner); }

    QCoro::Task<std::optional<db::KnowledgeBaseData>> getById(std::int64_t id) const;
    // Live bases, last modified first.
    QCoro::Task<std::vector<db::KnowledgeBaseData>> getAll() const { return watchAll().get(); }
    KnowledgeQuery<std::vector<db::KnowledgeBaseData>> watchAll() const;
    // The default base for the empty attribute; else the live base with it, or none.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByUniqueAttribute(QString uniqueAttribute) const;
    // As above, a deleted base of the attribute included.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByUniqueAttributeIncludeDeleted(QString uniqueAttribute) const;
    // The first live base of exactly that name, or none.
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByName(QString name) const;
    // Live bases with their live entry counts, last modified first.
    KnowledgeQuery<std::vector<KnowledgeBaseWithCount>> basesWithCounts() const;

    // The new row, read back.
    QCoro::Task<db::KnowledgeBaseData> insertKnowledgeBase(db::KnowledgeBaseCompanion row) const;
    // Writes the row with the id (any state) and gives it back; KnowledgeBaseNotFoundException
    // when no row has the id.
    QCoro::Task<db::KnowledgeBaseData> updateById(std::int64_t id, db::KnowledgeBaseCompanion changes) const;
    // Sets state deleted on the row with the id (any state); the number of rows written.
    QCoro::Task<std::int64_t> deleteById(std::int64_t id) const;

private:
    KnowledgeBaseDao(std::shared_ptr<const db::AppDatabase> database, db::SqlExecutor executor)
        : database_(std::move(database)), executor_(std::move(executor)) {}
    QCoro::Task<std::optional<db::KnowledgeBaseData>> selectOne(QString where, db::SqlParams params) const;

    std::shared_ptr<const db::AppDatabase> database_;
    db::SqlExecutor executor_;
};

// Every row of the result as a base.
std::vector<db::KnowledgeBaseData> mapBases(const db::SqlResult& rows);

}  // namespace iw::knowledge_base
