#include "lib_base/database/tables/devices.h"

#include "lib_base/database/tables/row_reader.h"

#include <QHashFunctions>

namespace iw::db {

QString Device::toString() const {
    return RecordText("Device")
        .field("deviceName", deviceName).field("sn", sn).field("address", address)
        .field("port", port).field("version", version)
        .done();
}

nlohmann::ordered_json Device::toJson() const {
    nlohmann::ordered_json json;
    json["deviceName"] = deviceName.toStdString();
    json["sn"] = sn.toStdString();
    json["address"] = address.toStdString();
    json["port"] = port;
    json["version"] = version;
    return json;
}

std::size_t qHash(const Device& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

const QString DevicesTable::createSql = QStringLiteral(
    "CREATE TABLE \"devices\" (\"device_name\" TEXT NOT NULL, \"sn\" TEXT NOT NULL, \"address\" TEXT NOT NULL, "
    "\"port\" INTEGER NOT NULL, \"version\" INTEGER NOT NULL, PRIMARY KEY (\"sn\"))");

const QStringList& DevicesTable::columns() {
    static const QStringList names{QStringLiteral("device_name"), QStringLiteral("sn"), QStringLiteral("address"),
                                   QStringLiteral("port"), QStringLiteral("version")};
    return names;
}

Device DevicesTable::map(const SqlResult& result, std::size_t row, const QString& prefix) {
    const RowReader read(result, row, QString::fromLatin1(tableName), prefix);
    return Device{read.text("device_name"), read.text("sn"), read.text("address"), read.integer("port"),
                  read.integer("version")};
}

}  // namespace iw::db
