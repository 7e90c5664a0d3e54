#pragma once
// The two sync record tables of the earlier sync design: inkwarden_sqlite_info (read once by the
// upgrade to the current sync table) and mobile_inkwarden_sqlite_info (only ever cleared).
// Columns 1 to 12 are shared; update_time exists in the mobile table only.

#include "lib_base/database/database.h"
#include "lib_base/database/tables/column_value.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QStringList>

namespace iw::db {

struct InkwardenSqliteInfoData {
    std::int64_t id = 0;
    QString fileName;
    QString serverId;
    QString tag;
    bool isCanceled = false;
    QString path;
    QString localSHA;
    QString serverSHA;
    QString localSize;
    QString serverSize;
    std::int64_t operation = 0;
    bool isMonitor = false;

    bool operator==(const InkwardenSqliteInfoData&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
};

struct MobileInkwardenSqliteInfoData {
    std::int64_t id = 0;
    QString fileName;
    QString serverId;
    QString tag;
    bool isCanceled = false;
    QString path;
    QString localSHA;
    QString serverSHA;
    QString localSize;
    QString serverSize;
    std::int64_t operation = 0;
    bool isMonitor = false;
    QDateTime updateTime;

    bool operator==(const MobileInkwardenSqliteInfoData&) const = default;
    QString toString() const;
    // updateTime as milliseconds since the epoch.
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const InkwardenSqliteInfoData& row, std::size_t seed = 0);
std::size_t qHash(const MobileInkwardenSqliteInfoData& row, std::size_t seed = 0);

// A change set of either table; updateTime is written only to the mobile table.
struct LegacySyncInfoCompanion {
    Value<std::int64_t> id;
    Value<QString> fileName;
    Value<QString> serverId;
    Value<QString> tag;
    Value<bool> isCanceled;
    Value<QString> path;
    Value<QString> localSHA;
    Value<QString> serverSHA;
    Value<QString> localSize;
    Value<QString> serverSize;
    Value<std::int64_t> operation;
    Value<bool> isMonitor;
    Value<QDateTime> updateTime;

    ColumnValues toColumns() const;
};

class InkwardenSqliteInfoTable {
public:
    static constexpr const char* tableName = "inkwarden_sqlite_info";
    static const QString createSql;
    static const QStringList& columns();
    static InkwardenSqliteInfoData map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert every column without a default or id must be present; throws InvalidDataError.
    static void validateIntegrity(const LegacySyncInfoCompanion& change, bool inserting);
};

class MobileInkwardenSqliteInfoTable {
public:
    static constexpr const char* tableName = "mobile_inkwarden_sqlite_info";
    static const QString createSql;
    static const QStringList& columns();
    static MobileInkwardenSqliteInfoData map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    static void validateIntegrity(const LegacySyncInfoCompanion& change, bool inserting);
};

// Data access of mobile_inkwarden_sqlite_info.
class MobileInkwardenSqliteInfoDao {
public:
    explicit MobileInkwardenSqliteInfoDao(SqlExecutor executor) : executor_(std::move(executor)) {}
    // Deletes every row; completes with the number deleted.
    QCoro::Task<std::int64_t> deleteAll() const;

private:
    SqlExecutor executor_;
};

}  // namespace iw::db
