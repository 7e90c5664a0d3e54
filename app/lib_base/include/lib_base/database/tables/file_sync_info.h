#pragma once
// The table file_sync_info: one sync record per file and folder of the sync folder. Row record
// FileSyncInfoData, change set FileSyncInfoCompanion, table description FileSyncInfoTable, the
// enumerations FileEventType and FileSyncStatus and their converters.

#include "lib_base/database/statement_rows.h"
#include "lib_base/database/tables/column_value.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QStringList>

#include <array>
#include <optional>

namespace iw::db {

enum class FileEventType { create, delete_, modify, rename, move, closeWrite, moveModify, noChange, cloud, cloudCopy };
enum class FileSyncStatus { failed, syncing, complete };

// The stored name ("delete" for delete_) and the log form ("FileEventType.delete").
QString fileEventTypeName(FileEventType type);
QString fieldText(FileEventType type);
QString fieldText(FileSyncStatus status);

// Stored by name; a name that matches no value exactly (letter case counts) reads as create.
struct FileEventTypeConverter {
    static SqlValue toSql(const std::optional<FileEventType>& type);
    static std::optional<FileEventType> fromSql(const std::optional<QString>& stored);
};
// Stored by index; an index outside the enumeration fails the read.
struct SyncStatusConverter {
    static SqlValue toSql(const std::optional<FileSyncStatus>& status);
    // nullopt for NULL; throws RowReadError for an unknown index.
    static std::optional<FileSyncStatus> fromSql(const std::optional<std::int64_t>& stored);
};

struct FileSyncInfoCompanion;

struct FileSyncInfoData {
    std::int64_t id = 0;
    std::optional<QString> serverId;
    std::optional<QString> path;
    std::optional<QString> lastPath;
    std::optional<QString> deletePath;
    std::optional<std::int64_t> lastSize;
    std::optional<QDateTime> lastModified;
    std::optional<QString> lastMd5;
    std::optional<QString> serverPath;
    QDateTime eventTime;
    std::optional<FileEventType> eventType;
    bool isFile = true;
    bool isSync = false;
    std::optional<QString> cachedPath;
    std::optional<FileSyncStatus> syncStatus;

    bool operator==(const FileSyncInfoData&) const = default;
    // All fifteen columns, converters applied; with nullToAbsent the NULL ones are left out.
    ColumnValues toColumns(bool nullToAbsent) const;
    // Every non-null column present.
    FileSyncInfoCompanion toCompanion() const;
    // The fields present in `changes` replaced (a present none clears a nullable field).
    FileSyncInfoData copyWith(const FileSyncInfoCompanion& changes) const;
    QString toString() const;
    // Keys in column order; date-times as milliseconds since the epoch, enumerations by name.
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const FileSyncInfoData& row, std::size_t seed = 0);

struct FileSyncInfoCompanion {
    Value<std::int64_t> id{};
    Value<std::optional<QString>> serverId{};
    Value<std::optional<QString>> path{};
    Value<std::optional<QString>> lastPath{};
    Value<std::optional<QString>> deletePath{};
    Value<std::optional<std::int64_t>> lastSize{};
    Value<std::optional<QDateTime>> lastModified{};
    Value<std::optional<QString>> lastMd5{};
    Value<std::optional<QString>> serverPath{};
    Value<QDateTime> eventTime{};
    Value<std::optional<FileEventType>> eventType{};
    Value<bool> isFile{};
    Value<bool> isSync{};
    Value<std::optional<QString>> cachedPath{};
    Value<std::optional<FileSyncStatus>> syncStatus{};

    bool operator==(const FileSyncInfoCompanion&) const = default;
    // The slots present in `changes` replaced.
    FileSyncInfoCompanion copyWith(const FileSyncInfoCompanion& changes) const;
    // The present columns, converters applied.
    ColumnValues toColumns() const;
    QString toString() const;

    // Raw SQL expressions per column for the update part of an upsert; "excluded.<column>"
    // stands for the value of the row that was to be inserted.
    using Expressions = std::vector<std::pair<QString, QString>>;
    // The sync-state store's upsert on id: a stored record with a non-empty path takes the new
    // path and delete path, a deletion record keeps path NULL and its delete path; every other
    // column takes the new row's value.
    static Expressions custom();
};

class FileSyncInfoTable {
public:
    static constexpr const char* tableName = "file_sync_info";
    // The CREATE statement of a new table, as SQLite stores it.
    static const QString createSql;

    FileSyncInfoTable() : aliasedName_(QString::fromLatin1(tableName)) {}
    const QString& aliasedName() const { return aliasedName_; }
    FileSyncInfoTable createAlias(const QString& alias) const { return FileSyncInfoTable(alias); }

    static const QStringList& columns();
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static QList<QStringList> uniqueKeys() { return {{QStringLiteral("path")}}; }

    // The row of the result at index; columns named "<prefix>.<column>" when a prefix is given.
    static FileSyncInfoData map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // Every row of the result, the columns looked up once for all of them.
    static std::vector<FileSyncInfoData> mapAll(const SqlResult& result, const QString& prefix = {});
    // Every row of a statement as it steps (see StatementRows), the columns looked up once; room
    // for the expected number of rows is made first.
    static std::vector<FileSyncInfoData> readAll(StatementRows& rows, std::size_t expected = 0);
    // Throws InvalidDataError when a present column holds a value the column refuses.
    static void validateIntegrity(const FileSyncInfoCompanion& change, bool inserting);

    // The column list behind the generic record work (see record_columns.h).
    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("server_id", "serverId", r.serverId...);
        f("path", "path", r.path...);
        f("last_path", "lastPath", r.lastPath...);
        f("delete_path", "deletePath", r.deletePath...);
        f("last_size", "lastSize", r.lastSize...);
        f("last_modified", "lastModified", r.lastModified...);
        f("last_md5", "lastMd5", r.lastMd5...);
        f("server_path", "serverPath", r.serverPath...);
        f("event_time", "eventTime", r.eventTime...);
        f("event_type", "eventType", r.eventType...);
        f("is_file", "isFile", r.isFile...);
        f("is_sync", "isSync", r.isSync...);
        f("cached_path", "cachedPath", r.cachedPath...);
        f("sync_status", "syncStatus", r.syncStatus...);
    }

private:
    explicit FileSyncInfoTable(QString alias) : aliasedName_(std::move(alias)) {}
    QString aliasedName_;
};

}  // namespace iw::db
