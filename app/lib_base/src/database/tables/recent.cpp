#include "lib_base/database/tables/recent.h"

#include "lib_base/database/tables/record_columns.h"

#include <QHashFunctions>

namespace iw::db {

QString RecentFile::toString() const { return record::toText<RecentFilesTable>("RecentFile", *this); }
nlohmann::ordered_json RecentFile::toJson() const { return record::toJson<RecentFilesTable>(*this); }
std::size_t qHash(const RecentFile& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

RecentFilesCompanion RecentFilesCompanion::insert(std::int64_t createTime, QString fileName, QString id,
                                                  std::int64_t size, std::int64_t updateTime,
                                                  Value<std::optional<std::int64_t>> page) {
    RecentFilesCompanion change;
    change.createTime = createTime;
    change.updateTime = updateTime;
    change.directoryId = QString();
    change.fileName = std::move(fileName);
    change.id = std::move(id);
    change.md5 = QString();
    change.page = page;
    change.pageNo = std::int64_t{0};
    change.size = size;
    change.userId = QString();
    change.isLocal = true;
    return change;
}

ColumnValues RecentFilesCompanion::toColumns() const {
    ColumnValues columns = record::toColumns<RecentFilesTable>(*this);
    if (rowid.present()) columns.emplace_back(QStringLiteral("rowid"), rowid.value());
    return columns;
}

QString RecentFilesCompanion::toString() const {
    RecordText text("RecentFilesCompanion");
    RecentFilesTable::forEachColumn(
        [&](const char*, const char* name, const auto& slot) { text.field(name, slot); }, *this);
    return text.field("rowid", rowid).done();
}

const QString RecentFilesTable::createSql = QStringLiteral(
    "CREATE TABLE \"recent\" (\"create_time\" INTEGER NOT NULL, \"update_time\" INTEGER NOT NULL, "
    "\"directory_id\" TEXT NOT NULL, \"file_name\" TEXT NOT NULL, \"id\" TEXT NOT NULL, \"md5\" TEXT NOT NULL, "
    "\"page\" INTEGER NULL, \"page_no\" INTEGER NOT NULL DEFAULT 0, \"size\" INTEGER NOT NULL, "
    "\"user_id\" TEXT NOT NULL, \"is_local\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_local\" IN (0, 1)), "
    "PRIMARY KEY (\"id\"))");

const QStringList& RecentFilesTable::columns() {
    static const QStringList names = record::columnNames<RecentFilesTable, RecentFile>();
    return names;
}

RecentFile RecentFilesTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    return record::map<RecentFilesTable, RecentFile>(result, row, prefix);
}

void RecentFilesTable::validateIntegrity(const RecentFilesCompanion& change, bool inserting) {
    if (!inserting) return;
    requirePresent(tableName, {{"createTime", change.createTime.present()},
                               {"updateTime", change.updateTime.present()},
                               {"directoryId", change.directoryId.present()},
                               {"fileName", change.fileName.present()},
                               {"id", change.id.present()},
                               {"md5", change.md5.present()},
                               {"size", change.size.present()},
                               {"userId", change.userId.present()}});
}

}  // namespace iw::db
