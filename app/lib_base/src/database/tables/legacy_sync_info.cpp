#include "lib_base/database/tables/legacy_sync_info.h"

#include "lib_base/database/tables/row_reader.h"

#include <QHashFunctions>

namespace iw::db {
namespace {

// The columns both tables share, in column order.
const QStringList sharedColumns{
    QStringLiteral("id"),           QStringLiteral("file_name"),   QStringLiteral("server_id"),
    QStringLiteral("tag"),          QStringLiteral("is_canceled"), QStringLiteral("path"),
    QStringLiteral("local_s_h_a"),  QStringLiteral("server_s_h_a"), QStringLiteral("local_size"),
    QStringLiteral("server_size"),  QStringLiteral("operation"),   QStringLiteral("is_monitor")};

const QString sharedColumnsSql = QStringLiteral(
    "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"file_name\" TEXT COLLATE BINARY NOT NULL, "
    "\"server_id\" TEXT NOT NULL, \"tag\" TEXT NOT NULL, "
    "\"is_canceled\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_canceled\" IN (0, 1)), "
    "\"path\" TEXT COLLATE BINARY NOT NULL, \"local_s_h_a\" TEXT NOT NULL, \"server_s_h_a\" TEXT NOT NULL, "
    "\"local_size\" TEXT NOT NULL, \"server_size\" TEXT NOT NULL, \"operation\" INTEGER NOT NULL, "
    "\"is_monitor\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_monitor\" IN (0, 1))");

template <class Row>
void readShared(const RowReader& read, Row& row) {
    row.id = read.integer("id");
    row.fileName = read.text("file_name");
    row.serverId = read.text("server_id");
    row.tag = read.text("tag");
    row.isCanceled = read.truth("is_canceled");
    row.path = read.text("path");
    row.localSHA = read.text("local_s_h_a");
    row.serverSHA = read.text("server_s_h_a");
    row.localSize = read.text("local_size");
    row.serverSize = read.text("server_size");
    row.operation = read.integer("operation");
    row.isMonitor = read.truth("is_monitor");
}

template <class Row>
RecordText& textOfShared(RecordText& text, const Row& row) {
    return text.field("id", row.id).field("fileName", row.fileName).field("serverId", row.serverId)
        .field("tag", row.tag).field("isCanceled", row.isCanceled).field("path", row.path)
        .field("localSHA", row.localSHA).field("serverSHA", row.serverSHA).field("localSize", row.localSize)
        .field("serverSize", row.serverSize).field("operation", row.operation).field("isMonitor", row.isMonitor);
}

template <class Row>
nlohmann::ordered_json jsonOfShared(const Row& row) {
    nlohmann::ordered_json json;
    json["id"] = row.id;
    json["fileName"] = row.fileName.toStdString();
    json["serverId"] = row.serverId.toStdString();
    json["tag"] = row.tag.toStdString();
    json["isCanceled"] = row.isCanceled;
    json["path"] = row.path.toStdString();
    json["localSHA"] = row.localSHA.toStdString();
    json["serverSHA"] = row.serverSHA.toStdString();
    json["localSize"] = row.localSize.toStdString();
    json["serverSize"] = row.serverSize.toStdString();
    json["operation"] = row.operation;
    json["isMonitor"] = row.isMonitor;
    return json;
}

void validate(const char* table, const LegacySyncInfoCompanion& change, bool inserting, bool hasUpdateTime) {
    if (change.updateTime.present() && (!hasUpdateTime || !change.updateTime.value().isValid()))
        throw InvalidDataError(QStringLiteral("%1.update_time: not a column of this table or an invalid date-time")
                                   .arg(QString::fromLatin1(table)));
    if (!inserting) return;
    const std::pair<const char*, bool> required[] = {
        {"file_name", change.fileName.present()},       {"server_id", change.serverId.present()},
        {"tag", change.tag.present()},                  {"path", change.path.present()},
        {"local_s_h_a", change.localSHA.present()},     {"server_s_h_a", change.serverSHA.present()},
        {"local_size", change.localSize.present()},     {"server_size", change.serverSize.present()},
        {"operation", change.operation.present()}};
    QStringList missing;
    for (const auto& [column, present] : required)
        if (!present) missing << QString::fromLatin1(column);
    if (!missing.isEmpty())
        throw InvalidDataError(QStringLiteral("%1: missing %2").arg(QString::fromLatin1(table), missing.join(QStringLiteral(", "))));
}

}  // namespace

QString InkwardenSqliteInfoData::toString() const {
    RecordText text("InkwardenSqliteInfoData");
    return textOfShared(text, *this).done();
}
nlohmann::ordered_json InkwardenSqliteInfoData::toJson() const { return jsonOfShared(*this); }

QString MobileInkwardenSqliteInfoData::toString() const {
    RecordText text("MobileInkwardenSqliteInfoData");
    return textOfShared(text, *this).field("updateTime", updateTime).done();
}
nlohmann::ordered_json MobileInkwardenSqliteInfoData::toJson() const {
    nlohmann::ordered_json json = jsonOfShared(*this);
    json["updateTime"] = updateTime.toMSecsSinceEpoch();
    return json;
}

std::size_t qHash(const InkwardenSqliteInfoData& row, std::size_t seed) { return ::qHash(row.toString(), seed); }
std::size_t qHash(const MobileInkwardenSqliteInfoData& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

ColumnValues LegacySyncInfoCompanion::toColumns() const {
    ColumnValues present;
    const auto add = [&](const char* column, const auto& value, auto convert) {
        if (value.present()) present.emplace_back(QString::fromLatin1(column), convert(value.value()));
    };
    const auto asIs = [](const auto& v) { return SqlValue(v); };
    const auto truth = [](bool v) { return SqlValue(static_cast<std::int64_t>(v ? 1 : 0)); };
    add("id", id, asIs);
    add("file_name", fileName, asIs);
    add("server_id", serverId, asIs);
    add("tag", tag, asIs);
    add("is_canceled", isCanceled, truth);
    add("path", path, asIs);
    add("local_s_h_a", localSHA, asIs);
    add("server_s_h_a", serverSHA, asIs);
    add("local_size", localSize, asIs);
    add("server_size", serverSize, asIs);
    add("operation", operation, asIs);
    add("is_monitor", isMonitor, truth);
    add("update_time", updateTime, dateTimeToSql);
    return present;
}

const QString InkwardenSqliteInfoTable::createSql =
    QStringLiteral("CREATE TABLE \"inkwarden_sqlite_info\" (") + sharedColumnsSql +
    QStringLiteral(", UNIQUE (\"file_name\", \"path\"))");

const QStringList& InkwardenSqliteInfoTable::columns() { return sharedColumns; }

InkwardenSqliteInfoData InkwardenSqliteInfoTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    InkwardenSqliteInfoData data;
    readShared(RowReader(result, row, QString::fromLatin1(tableName), prefix), data);
    return data;
}

void InkwardenSqliteInfoTable::validateIntegrity(const LegacySyncInfoCompanion& change, bool inserting) {
    validate(tableName, change, inserting, false);
}

const QString MobileInkwardenSqliteInfoTable::createSql =
    QStringLiteral("CREATE TABLE \"mobile_inkwarden_sqlite_info\" (") + sharedColumnsSql +
    QStringLiteral(", \"update_time\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
                   "UNIQUE (\"file_name\", \"path\"))");

const QStringList& MobileInkwardenSqliteInfoTable::columns() {
    static const QStringList names = sharedColumns + QStringList{QStringLiteral("update_time")};
    return names;
}

MobileInkwardenSqliteInfoData MobileInkwardenSqliteInfoTable::map(const SqlResult& result, std::size_t row,
                                                                  const QString& prefix) {
    const RowReader read(result, row, QString::fromLatin1(tableName), prefix);
    MobileInkwardenSqliteInfoData data;
    readShared(read, data);
    data.updateTime = read.dateTime("update_time");
    return data;
}

void MobileInkwardenSqliteInfoTable::validateIntegrity(const LegacySyncInfoCompanion& change, bool inserting) {
    validate(tableName, change, inserting, true);
}

QCoro::Task<std::int64_t> MobileInkwardenSqliteInfoDao::deleteAll() const {
    QCoro::Task<ExecResult> deleting = executor_.execute(QStringLiteral("DELETE FROM mobile_inkwarden_sqlite_info"));
    const ExecResult result = co_await std::move(deleting);
    co_return result.changes;
}

}  // namespace iw::db
