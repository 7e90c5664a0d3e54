#pragma once
// DatabaseRepo: the knowledge store that every caller uses, over the knowledge_base and
// knowledge tables of the registered app database. Nothing is ever removed: a delete sets the
// row's state deleted and the reads skip such rows (unless they say otherwise). The writes that
// the cloud must learn of tell the change notifier which row changed and how. An empty base
// attribute is the default base; an attribute that names no live base files an entry there.
// One instance for the process (instance()); init() binds it to the app database registered at
// that moment. UI thread only.

#include "knowledge_base/core/services/knowledge_base_dao.h"
#include "knowledge_base/core/services/knowledge_change_notifier.h"
#include "knowledge_base/core/services/knowledge_dao.h"

#include "lib_base/console.h"
#include "lib_base/dependency_registry.h"

#include <functional>
#include <optional>

namespace iw::knowledge_base {

// The named arguments of addKnowledge; the times default to now, the rest stay unwritten.
struct NewKnowledge {
    std::optional<QString> commentHandwriteName{};
    std::optional<QString> commentStr{};
    std::optional<TimePoint> creationTime{};
    std::optional<TimePoint> lastModifiedTime{};
    std::optional<QString> metadata{};
    std::optional<QString> sourcePage{};
    std::optional<QString> sourcePath{};
};

// The named arguments of updateKnowledge: only the given fields are written.
struct KnowledgeChanges {
    std::optional<QString> commentHandwriteName{};
    std::optional<QString> commentStr{};
    std::optional<QString> content{};
    std::optional<QString> handwriteMD5{};
    std::optional<QString> knowledgeBaseUniqueAttribute{};
    std::optional<QString> metadata{};
};

// Outside the class, so that its initialisers are complete where the default argument uses them.
struct DatabaseRepoCollaborators {
    std::shared_ptr<KnowledgeChangeNotifier> notifier = silentKnowledgeChangeNotifier();
    // The diagnostic lines (console only).
    ConsolePrinter print = printToStdout;
    DependencyRegistry* registry = &DependencyRegistry::instance();
};

class DatabaseRepo {
public:
    using Collaborators = DatabaseRepoCollaborators;

    // Binds at once (init).
    explicit DatabaseRepo(Collaborators collaborators = {});
    // The process's store, made on first use.
    static DatabaseRepo& instance();

    // Binds both accessors to the app database registered now.
    void init();
    // The same store on a transaction's executor: its statements go through it and its own
    // transactions become savepoints of it. Valid while that transaction runs.
    DatabaseRepo within(const db::SqlExecutor& inner) const;
    // Runs body in one transaction (a savepoint when this store is bound to one), with the
    // store bound to it; a failure that leaves body undoes its writes.
    QCoro::Task<> inTransaction(std::function<QCoro::Task<>(DatabaseRepo inner)> body) const;

    // Knowledge bases.
    QCoro::Task<std::vector<db::KnowledgeBaseData>> getAllKnowledgeBase() const { return baseDao().getAll(); }
    KnowledgeQuery<std::vector<db::KnowledgeBaseData>> watchAllKnowledgeBase() const { return baseDao().watchAll(); }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByUniqueAttribute(QString uniqueAttribute) const {
        return baseDao().getByUniqueAttribute(std::move(uniqueAttribute));
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByUniqueAttributeIncludeDeleted(QString uniqueAttribute) const {
        return baseDao().getByUniqueAttributeIncludeDeleted(std::move(uniqueAttribute));
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> getByName(QString name) const { return baseDao().getByName(std::move(name)); }
    KnowledgeQuery<std::vector<KnowledgeBaseWithCount>> getKnowledgeBasesWithCounts() const { return baseDao().basesWithCounts(); }
    // Without id a new base (create notice); with id the rename of that base, its description
    // cleared and its attribute kept (update notice).
    QCoro::Task<db::KnowledgeBaseData> insertOrUpdateKnowledgeBase(QString name, std::optional<std::int64_t> id = std::nullopt,
                                                                   std::optional<QString> lastUniqueAttribute = std::nullopt);
    // As above, keeping the description and, for a new base, an imposed attribute.
    QCoro::Task<db::KnowledgeBaseData> importKnowledgeBase(QString name, std::optional<QString> description,
                                                           std::optional<std::int64_t> id = std::nullopt,
                                                           std::optional<QString> lastUniqueAttribute = std::nullopt,
                                                           std::optional<QString> uniqueAttribute = std::nullopt);
    // Deletes the live base and every entry filed in it (each written with a fresh digest) in one
    // transaction; KnowledgeBaseNotFoundException for no live base. The number of base rows
    // written; one delete notice for the base.
    QCoro::Task<std::int64_t> deleteKnowledgeBaseWithItems(std::int64_t baseId);

    // Entries, writes.
    QCoro::Task<db::KnowledgeData> addKnowledge(QString content, QString knowledgeBaseUniqueAttribute, std::int64_t sourceType,
                                                NewKnowledge optional = {});
    // addKnowledge for a caller inside its own transaction that has found the base live there
    // (or gives the default base's empty attribute): the one insert, the new id, not read back.
    QCoro::Task<std::int64_t> addKnowledgeToLiveBase(QString content, QString liveUniqueAttribute, std::int64_t sourceType,
                                                     NewKnowledge optional = {});
    QCoro::Task<std::int64_t> updateKnowledge(std::int64_t id, KnowledgeChanges changes);
    QCoro::Task<std::int64_t> updateKnowledgeLock(std::int64_t id, bool lock);
    QCoro::Task<std::int64_t> moveKnowledge(std::int64_t id, QString targetUniqueAttribute);
    QCoro::Task<std::int64_t> deleteKnowledgeById(std::int64_t id);
    QCoro::Task<std::int64_t> deleteKnowledgeByIds(std::vector<std::int64_t> ids);
    // Every column of the entry into its row (update notice when a row changed).
    QCoro::Task<std::int64_t> updateKnowledgeDirect(db::KnowledgeData entry);
    // The entry's source page only: no notice, its modification time kept.
    QCoro::Task<std::int64_t> updateKnowledgePage(db::KnowledgeData entry, QString page);
    // Moves the live entries of the old source path to the new one; always 0.
    QCoro::Task<std::int64_t> updateKnowledgePath(QString oldPath, QString newPath);

    // Entries, reads.
    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeById(std::int64_t id) const { return knowledgeDao().getKnowledgeById(id); }
    KnowledgeQuery<std::vector<db::KnowledgeData>> watchKnowledgeById(std::int64_t id) const { return knowledgeDao().watchKnowledgeById(id); }
    // The live entry carrying exactly that identifier, the last modified when several do.
    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeByUniqueId(QString identifier) const;
    // As above, deleted rows included.
    QCoro::Task<std::optional<db::KnowledgeData>> getKnowledgeByUniqueIdIncludeDeleted(QString identifier) const;
    // The rows of the ids, live or not, in the list's order (repeats kept, missing ones left out).
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeListByIds(std::vector<std::int64_t> ids) const;
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeListByBaseUniqueAttribute(QString uniqueAttribute) const {
        return knowledgeDao().getByBaseUniqueAttribute(std::move(uniqueAttribute));
    }
    KnowledgeQuery<KnowledgeList> getKnowledgeWithTagsListByBaseUniqueAttribute(QString uniqueAttribute, std::int64_t sortOrder,
                                                                                 std::int64_t sortType) const {
        return knowledgeDao().byBaseUniqueAttribute(std::move(uniqueAttribute), sortOrder, sortType);
    }
    KnowledgeQuery<KnowledgeList> watchAllKnowledgeList(std::int64_t sortOrder, std::int64_t sortType) const {
        return knowledgeDao().all(sortOrder, sortType);
    }
    KnowledgeQuery<KnowledgeList> getKnowledgeBySourceType(std::int64_t sourceType, std::int64_t sortOrder, std::int64_t sortType) const {
        return knowledgeDao().bySourceType(sourceType, sortOrder, sortType);
    }
    KnowledgeQuery<KnowledgeList> getKnowledgeByBook(QString sourcePath, std::optional<std::int64_t> pageSortOrder = std::nullopt) const;
    KnowledgeQuery<KnowledgeList> searchKnowledgeList(QString key) const { return knowledgeDao().searchKnowledgeListByKey(std::move(key)); }
    QCoro::Task<std::int64_t> countDefaultKnowledgeListByBaseUniqueAttribute() const { return knowledgeDao().countDefault(); }
    KnowledgeQuery<SourcePaths> getSourcePath() const { return knowledgeDao().sourcePaths(); }
    KnowledgeQuery<SourceTypeCounts> getSourceTypeCount() const { return knowledgeDao().sourceTypeCounts(); }
    // The author of the last modified live entry of the source that has a non-empty one.
    QCoro::Task<std::optional<QString>> getLastDocAuthor(QString sourcePath) const;

    // Where the store's change notices go; the screens send their own edits' notices there too.
    const std::shared_ptr<KnowledgeChangeNotifier>& notifier() const { return collaborators_.notifier; }
    const KnowledgeDao& knowledgeDao() const;
    const KnowledgeBaseDao& baseDao() const;

private:
    QCoro::Task<db::KnowledgeBaseData> writeBase(QString name, std::optional<QString> description, std::optional<std::int64_t> id,
                                                 std::optional<QString> lastUniqueAttribute, std::optional<QString> uniqueAttribute);

    // The lane of the store's statements: the database's, or a transaction's (within).
    db::SqlExecutor executor() const { return inner_ ? *inner_ : database_->executor(); }

    Collaborators collaborators_;
    std::shared_ptr<const db::AppDatabase> database_;
    std::optional<db::SqlExecutor> inner_;
    std::optional<KnowledgeBaseDao> _baseDao;
    std::optional<KnowledgeDao> _knowledgeDao;
};

}  // namespace iw::knowledge_base
