/*
 * Converts between stored JSON and Qt types. Readers check the JSON type first and give nullopt on
 * a mismatch, so get does not throw; writers turn nullopt into JSON null.
 */
#include "lib_base/store_values.h"

namespace iw::store_values {

std::optional<QString> text(const StoreJson& value) {
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

std::optional<bool> truth(const StoreJson& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<qint64> integer(const StoreJson& value) {
    // A float fails this test even when it is whole: 3 is accepted, 3.0 is not.
    if (!value.is_number_integer()) return std::nullopt;
    return value.get<qint64>();
}

std::optional<QStringList> texts(const StoreJson& value) {
    if (!value.is_array()) return std::nullopt;
    QStringList list;
    for (const StoreJson& item : value) {
        // One item that is not a string rejects the whole list.
        if (!item.is_string()) return std::nullopt;
        list << QString::fromStdString(item.get<std::string>());
    }
    return list;
}

StoreJson fromText(const std::optional<QString>& value) {
    return value ? StoreJson(value->toStdString()) : StoreJson();
}

StoreJson fromTexts(const std::optional<QStringList>& value) {
    if (!value) return {};
    // An empty list is stored as an empty array, distinct from null.
    StoreJson list = StoreJson::array();
    for (const QString& item : *value) list.push_back(item.toStdString());
    return list;
}

}  // namespace iw::store_values
