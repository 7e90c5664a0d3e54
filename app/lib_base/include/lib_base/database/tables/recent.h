#pragma once
// The table recent: the files the user opened recently, keyed by path (text), so the table keeps
// SQLite's implicit rowid. Row record RecentFile, change set RecentFilesCompanion (with rowid),
// table description RecentFilesTable. Times are milliseconds since the epoch.

#include "lib_base/database/tables/column_value.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace iw::db {

struct RecentFile {
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
    QString directoryId;
    QString fileName;
    QString id;
    QString md5;
    std::optional<std::int64_t> page;
    std::int64_t pageNo = 0;
    std::int64_t size = 0;
    QString userId;
    bool isLocal = false;

    bool operator==(const RecentFile&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const RecentFile& row, std::size_t seed = 0);

struct RecentFilesCompanion {
    Value<std::int64_t> createTime{};
    Value<std::int64_t> updateTime{};
    Value<QString> directoryId{};
    Value<QString> fileName{};
    Value<QString> id{};
    Value<QString> md5{};
    Value<std::optional<std::int64_t>> page{};
    Value<std::int64_t> pageNo{};
    Value<std::int64_t> size{};
    Value<QString> userId{};
    Value<bool> isLocal{};
    Value<std::int64_t> rowid{};

    // The insert form: directoryId, md5 and userId empty, pageNo 0, isLocal true, rowid absent.
    static RecentFilesCompanion insert(std::int64_t createTime, QString fileName, QString id, std::int64_t size,
                                       std::int64_t updateTime, Value<std::optional<std::int64_t>> page = {});

    bool operator==(const RecentFilesCompanion&) const = default;
    ColumnValues toColumns() const;
    QString toString() const;
};

class RecentFilesTable {
public:
    static constexpr const char* tableName = "recent";
    static const QString createSql;
    static const QStringList& columns();
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static RecentFile map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert every column but page, page_no and is_local must be present; one
    // InvalidDataError names the missing ones.
    static void validateIntegrity(const RecentFilesCompanion& change, bool inserting = false);

    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("create_time", "createTime", r.createTime...);
        f("update_time", "updateTime", r.updateTime...);
        f("directory_id", "directoryId", r.directoryId...);
        f("file_name", "fileName", r.fileName...);
        f("id", "id", r.id...);
        f("md5", "md5", r.md5...);
        f("page", "page", r.page...);
        f("page_no", "pageNo", r.pageNo...);
        f("size", "size", r.size...);
        f("user_id", "userId", r.userId...);
        f("is_local", "isLocal", r.isLocal...);
    }
};

}  // namespace iw::db
