#pragma once
// The table accessor of knowledge: single statements with bound values. A live entry is one
// whose state is not deleted; the reads give live entries unless they say otherwise. Bound to
// one database (and, inside a transaction, to its executor). UI thread only.

#include "knowledge_base/core/services/knowledge_query.h"
#include "knowledge_base/data/model/knowledge_with_tags.h"

#include "lib_base/database/app_database.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace iw::knowledge_base {

using KnowledgeList = std::vector<KnowledgeWithTags>;
// Source type to its source paths, latest change first.
using SourcePaths = std::map<std::int64_t, QStringList>;
// [source type, number of live entries], one pair per type present.
using SourceTypeCounts = std::vector<std::pair<std::int64_t, std::int64_t>>;

class KnowledgeDao {
public:
    explicit KnowledgeDao(std::shared_ptr<const db::AppDatabase> database);
    KnowledgeDao within(const db::SqlExecutor& inner) const { return KnowledgeDao(database_, inner); }

    // The new row, read back.
    QCoro::Task<db::KnowledgeData> insertKnowledge(db::KnowledgeCompanion row) const;
    // Writes the row with the id (any state); the number of rows written.
    QCoro::Task<std::int64_t> updateKnowledge(std::int64_t id, db::KnowledgeCompanion changes) const;
    // Writes the row with the id only while its source path is still `path`.
    QCoro::Task<std::int64_t> updateKnowledgeAtPath(std::int64_t id, QString path, db::KnowledgeCompanion changes) const;
    // Set state deleted, whatever the row's state; the number of rows written.
    QCoro::Task<std::int64_t> deleteById(std::int64_t id) const;
    QCoro::Task<std::int64_t> deleteByIds(std::vector<std::int64_t> ids) const;

    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeById(std::int64_t id) const;
    KnowledgeQuery<std::vector<db::KnowledgeData>> watchKnowledgeById(std::int64_t id) const;
    // Live or not: the rows with an id of the list, in database order.
    QCoro::Task<std::vector<db::KnowledgeData>> selectByIds(std::vector<std::int64_t> ids) const;
    // Live or not, in database order.
    QCoro::Task<std::vector<db::KnowledgeData>> getByBaseUniqueAttribute(QString uniqueAttribute) const;
    // Live entries whose metadata holds the identifier, last modified first (the needle may also
    // match inside another value; callers compare the decoded identifier).
    QCoro::Task<std::vector<db::KnowledgeData>> getByUniqueIdentifierCandidates(QString identifier) const;
    // As above, deleted rows included.
    QCoro::Task<std::vector<db::KnowledgeData>> getByUniqueIdentifierCandidatesIncludeDeleted(QString identifier) const;
    // Live or not: every row's id and the identifier its metadata holds exactly (rows without
    // one left out), in id order; the metadata is decoded on the database's worker.
    QCoro::Task<std::vector<std::pair<std::int64_t, QString>>> uniqueIdentifiers() const;
    // Live entries of the source path, last modified first, then higher id first.
    QCoro::Task<std::vector<db::KnowledgeData>> getBySourcePathNewestFirst(QString sourcePath) const;

    // Sorted lists: creation time for sort type 2, else last modification; ascending for sort
    // order 1, else descending; then higher id first.
    KnowledgeQuery<KnowledgeList> byBaseUniqueAttribute(QString uniqueAttribute, std::int64_t sortOrder, std::int64_t sortType) const;
    KnowledgeQuery<KnowledgeList> all(std::int64_t sortOrder, std::int64_t sortType) const;
    KnowledgeQuery<KnowledgeList> bySourceType(std::int64_t sourceType, std::int64_t sortOrder, std::int64_t sortType) const;
    // Page order: sort page ascending for 1 or none, else descending; then higher id first.
    KnowledgeQuery<KnowledgeList> byBook(QString sourcePath, std::optional<std::int64_t> pageSortOrder) const;
    // Content LIKE "%key%" (the key's own % and _ are wildcards), newest creation first.
    KnowledgeQuery<KnowledgeList> searchKnowledgeListByKey(QString key) const;
    QCoro::Task<std::int64_t> countDefault() const;
    KnowledgeQuery<SourcePaths> sourcePaths() const;
    KnowledgeQuery<SourceTypeCounts> sourceTypeCounts() const;

    static QString _applySorting(std::int64_t sortOrder, std::int64_t sortType);
    // The requested ids that were found, in the requested order (repeats kept).
    static std::vector<std::int64_t> _sortKnowledgeIds(const std::vector<std::int64_t>& requestedIds,
                                                       const std::vector<std::int64_t>& foundIds);

private:
    KnowledgeDao(std::shared_ptr<const db::AppDatabase> database, db::SqlExecutor executor)
        : database_(std::move(database)), executor_(std::move(executor)) {}
    QCoro::Task<std::vector<db::KnowledgeData>> selectRows(QString where, db::SqlParams params) const;
    KnowledgeQuery<KnowledgeList> list(QString where, db::SqlParams params, QString order) const;

    std::shared_ptr<const db::AppDatabase> database_;
    db::SqlExecutor executor_;
};

std::vector<db::KnowledgeData> mapEntries(const db::SqlResult& rows);

}  // namespace iw::knowledge_base
