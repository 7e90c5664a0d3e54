#pragma once
// The table devices: tablets by name, serial number (the key), address, port and version.
// Part of every new database's schema; nothing reads or writes its rows.

#include "lib_base/database/sql_value.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace iw::db {

struct Device {
    QString deviceName;
    QString sn;
    QString address;
    std::int64_t port = 0;
    std::int64_t version = 0;

    bool operator==(const Device&) const = default;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const Device& row, std::size_t seed = 0);

class DevicesTable {
public:
    static constexpr const char* tableName = "devices";
    static const QString createSql;
    static const QStringList& columns();
    static Device map(const SqlResult& result, std::size_t row, const QString& prefix = {});
};

}  // namespace iw::db
