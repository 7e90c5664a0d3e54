#include "lib_base/database/tables/knowledge.h"

#include "lib_base/database/tables/record_columns.h"
#include "lib_base/util.h"

#include <QHashFunctions>

namespace iw::db {

KnowledgeCompanion KnowledgeData::toCompanion() const {
    return record::toCompanion<KnowledgeTable, KnowledgeCompanion>(*this);
}
KnowledgeData KnowledgeData::copyWith(const KnowledgeCompanion& changes) const {
    return record::copyWith<KnowledgeTable>(*this, changes);
}

QString KnowledgeData::toString() const {
    const auto shortened = [](const char* name, const auto& field) -> QString {
        using Field = std::decay_t<decltype(field)>;
        const bool isLongText = qstrcmp(name, "content") == 0 || qstrcmp(name, "commentStr") == 0;
        if constexpr (std::is_same_v<Field, QString>) {
            return isLongText ? util::truncateContent(field) : field;
        } else if constexpr (std::is_same_v<Field, std::optional<QString>>) {
            return isLongText ? util::truncateContent(field.value_or(QString())) : fieldText(field);
        } else {
            return fieldText(field);
        }
    };
    return record::toText<KnowledgeTable>("KnowledgeData", *this, shortened);
}

nlohmann::ordered_json KnowledgeData::toJson() const { return record::toJson<KnowledgeTable>(*this); }

std::size_t qHash(const KnowledgeData& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

KnowledgeCompanion KnowledgeCompanion::insert(QString content, QString knowledgeBaseUniqueAttribute,
                                              std::int64_t sourceType, QString dataMD5, KnowledgeRecordState state,
                                              KnowledgeSyncStatus syncState, TimePoint creationTime,
                                              TimePoint lastModifiedTime, KnowledgeInsertOptions options) {
    KnowledgeCompanion change;
    change.content = std::move(content);
    change.knowledgeBaseUniqueAttribute = std::move(knowledgeBaseUniqueAttribute);
    change.sourceType = sourceType;
    change.dataMD5 = std::move(dataMD5);
    change.state = state;
    change.syncState = syncState;
    change.creationTime = creationTime;
    change.lastModifiedTime = lastModifiedTime;
    change.sourcePath = std::move(options.sourcePath);
    change.sortPage = options.sortPage;
    change.metadata = std::move(options.metadata);
    change.commentStr = std::move(options.commentStr);
    change.commentHandwriteName = std::move(options.commentHandwriteName);
    change.serviceId = options.serviceId;
    change.sourcePage = std::move(options.sourcePage);
    change.handwriteInnerName = std::move(options.handwriteInnerName);
    change.handwriteMD5 = std::move(options.handwriteMD5);
    change.lastSyncDataMD5 = std::move(options.lastSyncDataMD5);
    change.lastSyncHandwriteMD5 = std::move(options.lastSyncHandwriteMD5);
    return change;
}

KnowledgeCompanion KnowledgeCompanion::copyWith(const KnowledgeCompanion& changes) const {
    return record::copyWith<KnowledgeTable>(*this, changes);
}
ColumnValues KnowledgeCompanion::toColumns() const { return record::toColumns<KnowledgeTable>(*this); }
QString KnowledgeCompanion::toString() const { return record::toText<KnowledgeTable>("KnowledgeCompanion", *this); }

const QString KnowledgeTable::createSql = QStringLiteral(
    "CREATE TABLE \"knowledge\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"service_id\" INTEGER NULL, "
    "\"content\" TEXT NOT NULL, \"knowledge_base_unique_attribute\" TEXT NOT NULL, \"source_type\" INTEGER NOT NULL, "
    "\"source_path\" TEXT NULL, \"source_page\" TEXT NULL, \"sort_page\" INTEGER NOT NULL DEFAULT 0, "
    "\"metadata\" TEXT NULL, \"comment_str\" TEXT NULL, \"comment_handwrite_name\" TEXT NULL, "
    "\"comment_conflict_handwrite_name\" TEXT NULL, \"handwrite_inner_name\" TEXT NULL, \"data_m_d5\" TEXT NOT NULL, "
    "\"last_sync_data_m_d5\" TEXT NULL, \"handwrite_m_d5\" TEXT NULL, \"last_sync_handwrite_m_d5\" TEXT NULL, "
    "\"state\" INTEGER NOT NULL, \"sync_state\" INTEGER NOT NULL, \"creation_time\" INTEGER NOT NULL, "
    "\"last_modified_time\" INTEGER NOT NULL, "
    "\"sync_lock\" INTEGER NOT NULL DEFAULT 0 CHECK (\"sync_lock\" IN (0, 1)), "
    "\"pending_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"pending_sync\" IN (0, 1)))");

const QStringList& KnowledgeTable::columns() {
    static const QStringList names = record::columnNames<KnowledgeTable, KnowledgeData>();
    return names;
}

KnowledgeData KnowledgeTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    return record::map<KnowledgeTable, KnowledgeData>(result, row, prefix);
}

void KnowledgeTable::validateIntegrity(const KnowledgeCompanion& change, bool inserting) {
    if (!inserting) return;
    requirePresent(tableName, {{"content", change.content.present()},
                               {"knowledgeBaseUniqueAttribute", change.knowledgeBaseUniqueAttribute.present()},
                               {"sourceType", change.sourceType.present()},
                               {"dataMD5", change.dataMD5.present()}});
}

QString KnowledgeTable::uniqueIdentifierCondition(int parameter) {
    return QStringLiteral("instr(\"metadata\", ?%1) > 0").arg(parameter);
}

QString KnowledgeTable::uniqueIdentifierNeedle(const QString& identifier) {
    return QStringLiteral("\"unique_identifier\":") + QString::fromStdString(nlohmann::json(identifier.toStdString()).dump());
}

}  // namespace iw::db
