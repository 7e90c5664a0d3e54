#pragma once
// The table knowledge: the knowledge entries (excerpts of documents and notes, typed entries),
// each filed in a knowledge base by the base's unique attribute. Row record KnowledgeData,
// change set KnowledgeCompanion, table description KnowledgeTable.

#include "lib_base/database/tables/column_value.h"
#include "lib_base/database/tables/knowledge_types.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace iw::db {

struct KnowledgeCompanion;

struct KnowledgeData {
    std::int64_t id = 0;
    std::optional<std::int64_t> serviceId;
    QString content;
    QString knowledgeBaseUniqueAttribute;
    std::int64_t sourceType = 0;
    std::optional<QString> sourcePath;
    std::optional<QString> sourcePage;
    std::int64_t sortPage = 0;
    std::optional<QString> metadata;
    std::optional<QString> commentStr;
    std::optional<QString> commentHandwriteName;
    std::optional<QString> commentConflictHandwriteName;
    std::optional<QString> handwriteInnerName;
    QString dataMD5;
    std::optional<QString> lastSyncDataMD5;
    std::optional<QString> handwriteMD5;
    std::optional<QString> lastSyncHandwriteMD5;
    KnowledgeRecordState state = KnowledgeRecordState::normal;
    KnowledgeSyncStatus syncState = KnowledgeSyncStatus::unsynced;
    TimePoint creationTime;
    TimePoint lastModifiedTime;
    bool syncLock = false;
    bool pendingSync = false;

    bool operator==(const KnowledgeData&) const = default;
    // Every column present, except nullable ones holding none: an update written from it leaves
    // those columns as stored. To clear one, put a present none into its slot.
    KnowledgeCompanion toCompanion() const;
    KnowledgeData copyWith(const KnowledgeCompanion& changes) const;
    // content and commentStr shortened to 10 code units and "...".
    QString toString() const;
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const KnowledgeData& row, std::size_t seed = 0);

// The slots the insert form takes as the caller passes them (each may stay absent).
struct KnowledgeInsertOptions {
    Value<std::optional<QString>> sourcePath{};
    Value<std::int64_t> sortPage{};
    Value<std::optional<QString>> metadata{};
    Value<std::optional<QString>> commentStr{};
    Value<std::optional<QString>> commentHandwriteName{};
    Value<std::optional<std::int64_t>> serviceId{};
    Value<std::optional<QString>> sourcePage{};
    Value<std::optional<QString>> handwriteInnerName{};
    Value<std::optional<QString>> handwriteMD5{};
    Value<std::optional<QString>> lastSyncDataMD5{};
    Value<std::optional<QString>> lastSyncHandwriteMD5{};
};

struct KnowledgeCompanion {
    Value<std::int64_t> id{};
    Value<std::optional<std::int64_t>> serviceId{};
    Value<QString> content{};
    Value<QString> knowledgeBaseUniqueAttribute{};
    Value<std::int64_t> sourceType{};
    Value<std::optional<QString>> sourcePath{};
    Value<std::optional<QString>> sourcePage{};
    Value<std::int64_t> sortPage{};
    Value<std::optional<QString>> metadata{};
    Value<std::optional<QString>> commentStr{};
    Value<std::optional<QString>> commentHandwriteName{};
    Value<std::optional<QString>> commentConflictHandwriteName{};
    Value<std::optional<QString>> handwriteInnerName{};
    Value<QString> dataMD5{};
    Value<std::optional<QString>> lastSyncDataMD5{};
    Value<std::optional<QString>> handwriteMD5{};
    Value<std::optional<QString>> lastSyncHandwriteMD5{};
    Value<KnowledgeRecordState> state{};
    Value<KnowledgeSyncStatus> syncState{};
    Value<TimePoint> creationTime{};
    Value<TimePoint> lastModifiedTime{};
    Value<bool> syncLock{};
    Value<bool> pendingSync{};

    // The insert form: id, commentConflictHandwriteName, syncLock and pendingSync stay absent.
    static KnowledgeCompanion insert(QString content, QString knowledgeBaseUniqueAttribute, std::int64_t sourceType,
                                     QString dataMD5, KnowledgeRecordState state, KnowledgeSyncStatus syncState,
                                     TimePoint creationTime, TimePoint lastModifiedTime,
                                     KnowledgeInsertOptions options = {});

    bool operator==(const KnowledgeCompanion&) const = default;
    KnowledgeCompanion copyWith(const KnowledgeCompanion& changes) const;
    ColumnValues toColumns() const;
    static constexpr bool plainColumns = true;
    QString toString() const;
};

class KnowledgeTable {
public:
    static constexpr const char* tableName = "knowledge";
    // The CREATE statement of the current layout, as SQLite stores it.
    static const QString createSql;

    KnowledgeTable() : aliasedName_(QString::fromLatin1(tableName)) {}
    const QString& aliasedName() const { return aliasedName_; }
    KnowledgeTable createAlias(const QString& alias) const { return KnowledgeTable(alias); }

    static const QStringList& columns();
    static QStringList primaryKey() { return {QStringLiteral("id")}; }

    static KnowledgeData map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert, a missing content, knowledgeBaseUniqueAttribute, sourceType or dataMD5 is
    // reported in one InvalidDataError.
    static void validateIntegrity(const KnowledgeCompanion& change, bool inserting = false);

    // The lookup of an entry by the identifier in its metadata, without LIKE's wildcards:
    // "instr(metadata, ?N) > 0", with ?N bound to uniqueIdentifierNeedle(identifier).
    static QString uniqueIdentifierCondition(int parameter);
    // "unique_identifier": followed by the identifier as a JSON string, as compact JSON writes it.
    static QString uniqueIdentifierNeedle(const QString& identifier);

    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("service_id", "serviceId", r.serviceId...);
        f("content", "content", r.content...);
        f("knowledge_base_unique_attribute", "knowledgeBaseUniqueAttribute", r.knowledgeBaseUniqueAttribute...);
        f("source_type", "sourceType", r.sourceType...);
        f("source_path", "sourcePath", r.sourcePath...);
        f("source_page", "sourcePage", r.sourcePage...);
        f("sort_page", "sortPage", r.sortPage...);
        f("metadata", "metadata", r.metadata...);
        f("comment_str", "commentStr", r.commentStr...);
        f("comment_handwrite_name", "commentHandwriteName", r.commentHandwriteName...);
        f("comment_conflict_handwrite_name", "commentConflictHandwriteName", r.commentConflictHandwriteName...);
        f("handwrite_inner_name", "handwriteInnerName", r.handwriteInnerName...);
        f("data_m_d5", "dataMD5", r.dataMD5...);
        f("last_sync_data_m_d5", "lastSyncDataMD5", r.lastSyncDataMD5...);
        f("handwrite_m_d5", "handwriteMD5", r.handwriteMD5...);
        f("last_sync_handwrite_m_d5", "lastSyncHandwriteMD5", r.lastSyncHandwriteMD5...);
        f("state", "state", r.state...);
        f("sync_state", "syncState", r.syncState...);
        f("creation_time", "creationTime", r.creationTime...);
        f("last_modified_time", "lastModifiedTime", r.lastModifiedTime...);
        f("sync_lock", "syncLock", r.syncLock...);
        f("pending_sync", "pendingSync", r.pendingSync...);
    }

private:
    explicit KnowledgeTable(QString alias) : aliasedName_(std::move(alias)) {}
    QString aliasedName_;
};

}  // namespace iw::db
