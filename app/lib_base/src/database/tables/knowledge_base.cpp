#include "lib_base/database/tables/knowledge_base.h"

#include "lib_base/database/tables/record_columns.h"

#include <QHashFunctions>

namespace iw::db {

KnowledgeBaseCompanion KnowledgeBaseData::toCompanion() const {
    return record::toCompanion<KnowledgeBaseTable, KnowledgeBaseCompanion>(*this);
}
KnowledgeBaseData KnowledgeBaseData::copyWith(const KnowledgeBaseCompanion& changes) const {
    return record::copyWith<KnowledgeBaseTable>(*this, changes);
}
QString KnowledgeBaseData::toString() const { return record::toText<KnowledgeBaseTable>("KnowledgeBaseData", *this); }
nlohmann::ordered_json KnowledgeBaseData::toJson() const { return record::toJson<KnowledgeBaseTable>(*this); }

std::size_t qHash(const KnowledgeBaseData& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

KnowledgeBaseCompanion KnowledgeBaseCompanion::insert(QString uniqueAttribute, QString name, QString dataMD5,
                                                      std::optional<QString> description, KnowledgeRecordState state,
                                                      KnowledgeSyncStatus syncState, TimePoint creationTime,
                                                      TimePoint lastModifiedTime, Value<std::int64_t> id) {
    KnowledgeBaseCompanion change;
    change.id = id;
    change.uniqueAttribute = std::move(uniqueAttribute);
    change.name = std::move(name);
    change.description = std::move(description);
    change.dataMD5 = std::move(dataMD5);
    change.state = state;
    change.syncState = syncState;
    change.creationTime = creationTime;
    change.lastModifiedTime = lastModifiedTime;
    return change;
}

KnowledgeBaseCompanion KnowledgeBaseCompanion::copyWith(const KnowledgeBaseCompanion& changes) const {
    return record::copyWith<KnowledgeBaseTable>(*this, changes);
}
ColumnValues KnowledgeBaseCompanion::toColumns() const { return record::toColumns<KnowledgeBaseTable>(*this); }
QString KnowledgeBaseCompanion::toString() const {
    return record::toText<KnowledgeBaseTable>("KnowledgeBaseCompanion", *this);
}

const QString KnowledgeBaseTable::createSql = QStringLiteral(
    "CREATE TABLE \"knowledge_base\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"unique_attribute\" TEXT NOT NULL UNIQUE, \"service_id\" INTEGER NULL, \"name\" TEXT NOT NULL, "
    "\"description\" TEXT NULL, \"data_m_d5\" TEXT NOT NULL, \"last_sync_data_m_d5\" TEXT NULL, "
    "\"state\" INTEGER NOT NULL, \"sync_state\" INTEGER NOT NULL, \"creation_time\" INTEGER NOT NULL, "
    "\"last_modified_time\" INTEGER NOT NULL, "
    "\"sync_lock\" INTEGER NOT NULL DEFAULT 0 CHECK (\"sync_lock\" IN (0, 1)), "
    "\"pending_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"pending_sync\" IN (0, 1)))");

const QStringList& KnowledgeBaseTable::columns() {
    static const QStringList names = record::columnNames<KnowledgeBaseTable, KnowledgeBaseData>();
    return names;
}

KnowledgeBaseData KnowledgeBaseTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    return record::map<KnowledgeBaseTable, KnowledgeBaseData>(result, row, prefix);
}

void KnowledgeBaseTable::validateIntegrity(const KnowledgeBaseCompanion& change, bool inserting) {
    if (!inserting) return;
    requirePresent(tableName, {{"uniqueAttribute", change.uniqueAttribute.present()},
                               {"name", change.name.present()},
                               {"dataMD5", change.dataMD5.present()}});
}

}  // namespace iw::db
