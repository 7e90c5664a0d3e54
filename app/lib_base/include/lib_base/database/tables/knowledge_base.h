#pragma once
// The table knowledge_base: the user's knowledge bases, the named groups that knowledge entries
// are filed in by their unique attribute. Row record KnowledgeBaseData, change set
// KnowledgeBaseCompanion, table description KnowledgeBaseTable.

#include "lib_base/database/tables/column_value.h"
#include "lib_base/database/tables/knowledge_types.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace iw::db {

struct KnowledgeBaseCompanion;

struct KnowledgeBaseData {
    std::int64_t id = 0;
    QString uniqueAttribute;
    std::optional<std::int64_t> serviceId;
    QString name;
    std::optional<QString> description;
    QString dataMD5;
    std::optional<QString> lastSyncDataMD5;
    KnowledgeRecordState state = KnowledgeRecordState::normal;
    KnowledgeSyncStatus syncState = KnowledgeSyncStatus::unsynced;
    TimePoint creationTime;
    TimePoint lastModifiedTime;
    bool syncLock = false;
    bool pendingSync = false;

    bool operator==(const KnowledgeBaseData&) const = default;
    // Every column present, except nullable ones holding none.
    KnowledgeBaseCompanion toCompanion() const;
    // The fields present in `changes` replaced (a present none clears a nullable field).
    KnowledgeBaseData copyWith(const KnowledgeBaseCompanion& changes) const;
    QString toString() const;
    // Keys are the field names in column order; times in milliseconds, state and sync state by
    // their text form ("KnowledgeRecordState.added").
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const KnowledgeBaseData& row, std::size_t seed = 0);

struct KnowledgeBaseCompanion {
    Value<std::int64_t> id{};
    Value<QString> uniqueAttribute{};
    Value<std::optional<std::int64_t>> serviceId{};
    Value<QString> name{};
    Value<std::optional<QString>> description{};
    Value<QString> dataMD5{};
    Value<std::optional<QString>> lastSyncDataMD5{};
    Value<KnowledgeRecordState> state{};
    Value<KnowledgeSyncStatus> syncState{};
    Value<TimePoint> creationTime{};
    Value<TimePoint> lastModifiedTime{};
    Value<bool> syncLock{};
    Value<bool> pendingSync{};

    // The insert form: the required columns and the description (none allowed); id optional.
    static KnowledgeBaseCompanion insert(QString uniqueAttribute, QString name, QString dataMD5,
                                         std::optional<QString> description, KnowledgeRecordState state,
                                         KnowledgeSyncStatus syncState, TimePoint creationTime,
                                         TimePoint lastModifiedTime, Value<std::int64_t> id = {});

    bool operator==(const KnowledgeBaseCompanion&) const = default;
    KnowledgeBaseCompanion copyWith(const KnowledgeBaseCompanion& changes) const;
    // The present slots in column order, converters applied.
    ColumnValues toColumns() const;
    static constexpr bool plainColumns = true;
    QString toString() const;
};

class KnowledgeBaseTable {
public:
    static constexpr const char* tableName = "knowledge_base";
    // The CREATE statement of the current layout, as SQLite stores it.
    static const QString createSql;

    KnowledgeBaseTable() : aliasedName_(QString::fromLatin1(tableName)) {}
    const QString& aliasedName() const { return aliasedName_; }
    KnowledgeBaseTable createAlias(const QString& alias) const { return KnowledgeBaseTable(alias); }

    static const QStringList& columns();
    static QStringList primaryKey() { return {QStringLiteral("id")}; }

    static KnowledgeBaseData map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert, a missing uniqueAttribute, name or dataMD5 is reported in one InvalidDataError.
    // The other slots are typed, so no present value can be refused.
    static void validateIntegrity(const KnowledgeBaseCompanion& change, bool inserting = false);

    // The column list behind the generic record work (see record_columns.h).
    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("unique_attribute", "uniqueAttribute", r.uniqueAttribute...);
        f("service_id", "serviceId", r.serviceId...);
        f("name", "name", r.name...);
        f("description", "description", r.description...);
        f("data_m_d5", "dataMD5", r.dataMD5...);
        f("last_sync_data_m_d5", "lastSyncDataMD5", r.lastSyncDataMD5...);
        f("state", "state", r.state...);
        f("sync_state", "syncState", r.syncState...);
        f("creation_time", "creationTime", r.creationTime...);
        f("last_modified_time", "lastModifiedTime", r.lastModifiedTime...);
        f("sync_lock", "syncLock", r.syncLock...);
        f("pending_sync", "pendingSync", r.pendingSync...);
    }

private:
    explicit KnowledgeBaseTable(QString alias) : aliasedName_(std::move(alias)) {}
    QString aliasedName_;
};

}  // namespace iw::db
