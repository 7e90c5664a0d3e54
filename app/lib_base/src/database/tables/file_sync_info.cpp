#include "lib_base/database/tables/file_sync_info.h"
#include "lib_base/log_safe.h"

#include "lib_base/database/tables/record_columns.h"
#include "lib_base/database/tables/row_reader.h"

#include <QHashFunctions>

namespace iw::db {
namespace {

constexpr std::array<const char*, 10> eventTypeNames{"create", "delete",     "modify",   "rename", "move",
                                                     "closeWrite", "moveModify", "noChange", "cloud", "cloudCopy"};
constexpr std::array<const char*, 3> syncStatusNames{"failed", "syncing", "complete"};

template <class T, class Convert>
SqlValue optionalToSql(const std::optional<T>& value, Convert convert) {
    return value ? convert(*value) : SqlValue(std::monostate{});
}
SqlValue textToSql(const std::optional<QString>& v) { return optionalToSql(v, [](const QString& t) { return SqlValue(t); }); }
SqlValue integerToSql(const std::optional<std::int64_t>& v) {
    return optionalToSql(v, [](std::int64_t i) { return SqlValue(i); });
}
SqlValue dateToSql(const std::optional<QDateTime>& v) { return optionalToSql(v, dateTimeToSql); }
SqlValue truthToSql(bool v) { return static_cast<std::int64_t>(v ? 1 : 0); }

nlohmann::ordered_json jsonOf(const std::optional<QString>& v) {
    return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json();
}
nlohmann::ordered_json jsonOf(const std::optional<std::int64_t>& v) {
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
}
nlohmann::ordered_json jsonOf(const std::optional<QDateTime>& v) {
    return v ? nlohmann::ordered_json(v->toMSecsSinceEpoch()) : nlohmann::ordered_json();
}

}  // namespace

QString fileEventTypeName(FileEventType type) {
    return QString::fromLatin1(eventTypeNames.at(static_cast<std::size_t>(type)));
}
QString fieldText(FileEventType type) { return QStringLiteral("FileEventType.") + fileEventTypeName(type); }
QString fieldText(FileSyncStatus status) {
    return QStringLiteral("FileSyncStatus.") + QString::fromLatin1(syncStatusNames.at(static_cast<std::size_t>(status)));
}

SqlValue FileEventTypeConverter::toSql(const std::optional<FileEventType>& type) {
    return optionalToSql(type, [](FileEventType t) { return SqlValue(fileEventTypeName(t)); });
}

namespace {

// The kind of the stored name at that position of eventTypeNames (-1: none of them).
std::optional<FileEventType> eventTypeAt(std::optional<int> named) {
    if (!named) return std::nullopt;
    return *named < 0 ? FileEventType::create : static_cast<FileEventType>(*named);
}

}  // namespace

std::optional<FileEventType> FileEventTypeConverter::fromSql(const std::optional<QString>& stored) {
    if (!stored) return std::nullopt;
    int named = -1;
    for (std::size_t i = 0; i < eventTypeNames.size() && named < 0; ++i)
        if (*stored == QLatin1String(eventTypeNames[i])) named = static_cast<int>(i);
    return eventTypeAt(named);
}

SqlValue SyncStatusConverter::toSql(const std::optional<FileSyncStatus>& status) {
    return optionalToSql(status, [](FileSyncStatus s) { return SqlValue(static_cast<std::int64_t>(s)); });
}

std::optional<FileSyncStatus> SyncStatusConverter::fromSql(const std::optional<std::int64_t>& stored) {
    if (!stored) return std::nullopt;
    if (*stored < 0 || *stored >= static_cast<std::int64_t>(syncStatusNames.size()))
        throw RowReadError(QStringLiteral("cannot read file_sync_info.sync_status: %1 is no FileSyncStatus").arg(*stored));
    return static_cast<FileSyncStatus>(*stored);
}

ColumnValues FileSyncInfoData::toColumns(bool nullToAbsent) const {
    ColumnValues all{{QStringLiteral("id"), id},
                     {QStringLiteral("server_id"), textToSql(serverId)},
                     {QStringLiteral("path"), textToSql(path)},
                     {QStringLiteral("last_path"), textToSql(lastPath)},
                     {QStringLiteral("delete_path"), textToSql(deletePath)},
                     {QStringLiteral("last_size"), integerToSql(lastSize)},
                     {QStringLiteral("last_modified"), dateToSql(lastModified)},
                     {QStringLiteral("last_md5"), textToSql(lastMd5)},
                     {QStringLiteral("server_path"), textToSql(serverPath)},
                     {QStringLiteral("event_time"), dateTimeToSql(eventTime)},
                     {QStringLiteral("event_type"), FileEventTypeConverter::toSql(eventType)},
                     {QStringLiteral("is_file"), truthToSql(isFile)},
                     {QStringLiteral("is_sync"), truthToSql(isSync)},
                     {QStringLiteral("cached_path"), textToSql(cachedPath)},
                     {QStringLiteral("sync_status"), SyncStatusConverter::toSql(syncStatus)}};
    if (nullToAbsent) std::erase_if(all, [](const auto& column) { return isNull(column.second); });
    return all;
}

FileSyncInfoCompanion FileSyncInfoData::toCompanion() const {
    const auto presentIfSet = [](const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        return field ? Value<Field>(field) : Value<Field>::absent();
    };
    FileSyncInfoCompanion change;
    change.id = id;
    change.serverId = presentIfSet(serverId);
    change.path = presentIfSet(path);
    change.lastPath = presentIfSet(lastPath);
    change.deletePath = presentIfSet(deletePath);
    change.lastSize = presentIfSet(lastSize);
    change.lastModified = presentIfSet(lastModified);
    change.lastMd5 = presentIfSet(lastMd5);
    change.serverPath = presentIfSet(serverPath);
    change.eventTime = eventTime;
    change.eventType = presentIfSet(eventType);
    change.isFile = isFile;
    change.isSync = isSync;
    change.cachedPath = presentIfSet(cachedPath);
    change.syncStatus = presentIfSet(syncStatus);
    return change;
}

FileSyncInfoData FileSyncInfoData::copyWith(const FileSyncInfoCompanion& changes) const {
    return record::copyWith<FileSyncInfoTable>(*this, changes);
}

namespace {

// The text form of a row or a change set: both name the same fields.
template <class Record>
QString fileSyncInfoText(const char* typeName, const Record& r) {
    return RecordText(typeName)
        .field("id", r.id).field("serverId", r.serverId).field("path", r.path).field("lastPath", r.lastPath)
        .field("deletePath", r.deletePath).field("lastSize", r.lastSize).field("lastModified", r.lastModified)
        .field("lastMd5", r.lastMd5).field("serverPath", r.serverPath).field("eventTime", r.eventTime)
        .field("eventType", r.eventType).field("isFile", r.isFile).field("isSync", r.isSync)
        .field("cachedPath", r.cachedPath).field("syncStatus", r.syncStatus)
        .done();
}

}  // namespace

// Logged: its paths are names the user or a server chose.
QString FileSyncInfoData::toString() const { return logSafe(fileSyncInfoText("FileSyncInfoData", *this)); }

nlohmann::ordered_json FileSyncInfoData::toJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["serverId"] = jsonOf(serverId);
    json["path"] = jsonOf(path);
    json["lastPath"] = jsonOf(lastPath);
    json["deletePath"] = jsonOf(deletePath);
    json["lastSize"] = jsonOf(lastSize);
    json["lastModified"] = jsonOf(lastModified);
    json["lastMd5"] = jsonOf(lastMd5);
    json["serverPath"] = jsonOf(serverPath);
    json["eventTime"] = eventTime.toMSecsSinceEpoch();
    json["eventType"] = eventType ? nlohmann::ordered_json(fileEventTypeName(*eventType).toStdString()) : nlohmann::ordered_json();
    json["isFile"] = isFile;
    json["isSync"] = isSync;
    json["cachedPath"] = jsonOf(cachedPath);
    json["syncStatus"] = syncStatus ? nlohmann::ordered_json(static_cast<int>(*syncStatus)) : nlohmann::ordered_json();
    return json;
}

std::size_t qHash(const FileSyncInfoData& row, std::size_t seed) {
    return ::qHash(row.toString(), seed);
}

ColumnValues FileSyncInfoCompanion::toColumns() const {
    ColumnValues present;
    present.reserve(FileSyncInfoTable::columns().size());
    // The names come from the shared column list: no text is made per row.
    auto add = [&, names = FileSyncInfoTable::columns().cbegin()](const char* column, const auto& value, auto convert) mutable {
        Q_ASSERT(*names == QLatin1String(column));
        if (value.present()) present.emplace_back(*names, convert(value.value()));
        ++names;
    };
    add("id", id, [](std::int64_t v) { return SqlValue(v); });
    add("server_id", serverId, textToSql);
    add("path", path, textToSql);
    add("last_path", lastPath, textToSql);
    add("delete_path", deletePath, textToSql);
    add("last_size", lastSize, integerToSql);
    add("last_modified", lastModified, dateToSql);
    add("last_md5", lastMd5, textToSql);
    add("server_path", serverPath, textToSql);
    add("event_time", eventTime, dateTimeToSql);
    add("event_type", eventType, FileEventTypeConverter::toSql);
    add("is_file", isFile, truthToSql);
    add("is_sync", isSync, truthToSql);
    add("cached_path", cachedPath, textToSql);
    add("sync_status", syncStatus, SyncStatusConverter::toSql);
    return present;
}

FileSyncInfoCompanion FileSyncInfoCompanion::copyWith(const FileSyncInfoCompanion& changes) const {
    return record::copyWith<FileSyncInfoTable>(*this, changes);
}

QString FileSyncInfoCompanion::toString() const { return fileSyncInfoText("FileSyncInfoCompanion", *this); }

FileSyncInfoCompanion::Expressions FileSyncInfoCompanion::custom() {
    Expressions expressions;
    for (const QString& column : FileSyncInfoTable::columns()) {
        if (column == QLatin1String("id")) continue;
        if (column == QLatin1String("path"))
            expressions.emplace_back(column, QStringLiteral("CASE WHEN path IS NOT NULL AND path <> '' THEN excluded.path ELSE Null END"));
        else if (column == QLatin1String("delete_path"))
            expressions.emplace_back(column, QStringLiteral("CASE WHEN path IS NOT NULL AND path <> '' THEN excluded.delete_path ELSE delete_path END"));
        else
            expressions.emplace_back(column, QStringLiteral("excluded.") + column);
    }
    return expressions;
}

const QString FileSyncInfoTable::createSql = QStringLiteral(
    "CREATE TABLE \"file_sync_info\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"server_id\" TEXT NULL, "
    "\"path\" TEXT NULL, \"last_path\" TEXT NULL, \"delete_path\" TEXT NULL, \"last_size\" INTEGER NULL, "
    "\"last_modified\" INTEGER NULL, \"last_md5\" TEXT NULL, \"server_path\" TEXT NULL, "
    "\"event_time\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
    "\"event_type\" TEXT NULL, \"is_file\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_file\" IN (0, 1)), "
    "\"is_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_sync\" IN (0, 1)), \"cached_path\" TEXT NULL, "
    "\"sync_status\" INTEGER NULL, UNIQUE (\"path\"))");

const QStringList& FileSyncInfoTable::columns() {
    static const QStringList names{
        QStringLiteral("id"),          QStringLiteral("server_id"),  QStringLiteral("path"),
        QStringLiteral("last_path"),   QStringLiteral("delete_path"), QStringLiteral("last_size"),
        QStringLiteral("last_modified"), QStringLiteral("last_md5"), QStringLiteral("server_path"),
        QStringLiteral("event_time"),  QStringLiteral("event_type"), QStringLiteral("is_file"),
        QStringLiteral("is_sync"),     QStringLiteral("cached_path"), QStringLiteral("sync_status")};
    return names;
}

namespace {

FileSyncInfoData readRow(const RowReader& read) {
    FileSyncInfoData data;
    data.id = read.integer("id");
    data.serverId = read.optionalText("server_id");
    data.path = read.optionalText("path");
    // Mostly the same text as the path: shared, a read of every record holds one copy fewer.
    data.lastPath = read.optionalText("last_path", data.path);
    data.deletePath = read.optionalText("delete_path");
    data.lastSize = read.optionalInteger("last_size");
    data.lastModified = read.optionalDateTime("last_modified");
    data.lastMd5 = read.optionalText("last_md5");
    data.serverPath = read.optionalText("server_path");
    data.eventTime = read.dateTime("event_time");
    // Matched by its stored bytes: no text is made per row.
    data.eventType = eventTypeAt(read.optionalNameAt("event_type", eventTypeNames));
    data.isFile = read.truth("is_file");
    data.isSync = read.truth("is_sync");
    data.cachedPath = read.optionalText("cached_path");
    data.syncStatus = SyncStatusConverter::fromSql(read.optionalInteger("sync_status"));
    return data;
}

}  // namespace

FileSyncInfoData FileSyncInfoTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    return readRow(RowReader(result, row, QString::fromLatin1(tableName), prefix));
}

std::vector<FileSyncInfoData> FileSyncInfoTable::mapAll(const SqlResult& result, const QString& prefix) {
    std::vector<FileSyncInfoData> rows;
    rows.reserve(result.rows.size());
    RowReader read(result, 0, QString::fromLatin1(tableName), prefix);
    for (std::size_t row = 0; row < result.rows.size(); ++row) {
        read.moveTo(row);
        rows.push_back(readRow(read));
    }
    return rows;
}

std::vector<FileSyncInfoData> FileSyncInfoTable::readAll(StatementRows& rows, std::size_t expected) {
    std::vector<FileSyncInfoData> read;
    read.reserve(expected);
    RowReader reader(rows, QString::fromLatin1(tableName));
    while (rows.next()) {
        reader.nextRow();
        read.push_back(readRow(reader));
    }
    return read;
}

void FileSyncInfoTable::validateIntegrity(const FileSyncInfoCompanion& change, bool) {
    // Every nullable column accepts none and the not-null ones are typed values, so the one
    // value a column can refuse is an invalid date-time.
    const auto checkDate = [](const char* column, const QDateTime& at) {
        if (!at.isValid())
            throw InvalidDataError(QStringLiteral("file_sync_info.%1: invalid date-time").arg(QString::fromLatin1(column)));
    };
    if (change.eventTime.present()) checkDate("event_time", change.eventTime.value());
    if (change.lastModified.present() && change.lastModified.value()) checkDate("last_modified", *change.lastModified.value());
}

}  // namespace iw::db
