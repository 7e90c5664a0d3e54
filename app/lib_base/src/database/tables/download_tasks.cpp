#include "lib_base/database/tables/download_tasks.h"

#include "lib_base/database/tables/record_columns.h"

#include <QHashFunctions>

#include <array>

namespace iw::db {
namespace {

constexpr std::array<const char*, 7> statusNames{"undefined", "enqueued", "running", "complete",
                                                 "failed",    "canceled", "paused"};
constexpr std::array<const char*, 3> typeNames{"download", "upload", "direct"};

}  // namespace

using Table = DownloadTasksTable;

QString fieldText(DownloadTaskStatus status) {
    return QStringLiteral("DownloadTaskStatus.") + QString::fromLatin1(statusNames.at(static_cast<std::size_t>(status)));
}
QString fieldText(TaskType type) {
    return QStringLiteral("TaskType.") + QString::fromLatin1(typeNames.at(static_cast<std::size_t>(type)));
}

DownloadTaskStatus StatusConverter::fromSql(std::int64_t stored) {
    return enumAtPosition<DownloadTaskStatus>(stored, statusNames.size(), "DownloadTaskStatus");
}
TaskType TaskTypeConverter::fromSql(std::int64_t stored) {
    return enumAtPosition<TaskType>(stored, typeNames.size(), "TaskType");
}

QString DownloadTask::toString() const { return record::toText<Table>("DownloadTask", *this); }
nlohmann::ordered_json DownloadTask::toJson() const { return record::toJson<Table>(*this); }
std::size_t qHash(const DownloadTask& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

ColumnValues DownloadTasksCompanion::toColumns() const { return record::toColumns<Table>(*this); }
QString DownloadTasksCompanion::toString() const { return record::toText<Table>("DownloadTasksCompanion", *this); }

const QString DownloadTasksTable::createSql = QStringLiteral(
    "CREATE TABLE \"download_tasks\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"status\" INTEGER NOT NULL, "
    "\"receive\" INTEGER NOT NULL, \"total\" INTEGER NOT NULL, \"file_name\" TEXT NOT NULL, \"saved_dir\" TEXT NOT NULL, "
    "\"headers\" TEXT NOT NULL, \"time_created\" INTEGER NOT NULL, \"file_id\" TEXT NOT NULL, \"type\" INTEGER NOT NULL, "
    "\"user_id\" TEXT NOT NULL)");

const QStringList& DownloadTasksTable::columns() {
    static const QStringList names = record::columnNames<Table, DownloadTask>();
    return names;
}

DownloadTask DownloadTasksTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    return record::map<Table, DownloadTask>(result, row, prefix);
}

void DownloadTasksTable::validateIntegrity(const DownloadTasksCompanion& change, bool inserting) {
    if (!inserting) return;
    requirePresent(tableName, {{"receive", change.receive.present()},
                               {"total", change.total.present()},
                               {"fileName", change.fileName.present()},
                               {"savedDir", change.savedDir.present()},
                               {"headers", change.headers.present()},
                               {"timeCreated", change.timeCreated.present()},
                               {"fileId", change.fileId.present()},
                               {"userId", change.userId.present()}});
}

}  // namespace iw::db
