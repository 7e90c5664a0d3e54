#pragma once
// Conversions between store values and the types the services hand out. A value of another
// JSON kind than asked for reads as absent.

#include "lib_base/key_value_store.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace iw::store_values {

std::optional<QString> text(const StoreJson& value);
std::optional<bool> truth(const StoreJson& value);
std::optional<qint64> integer(const StoreJson& value);
std::optional<QStringList> texts(const StoreJson& value);

// Null for none, so writing it removes the key.
StoreJson fromText(const std::optional<QString>& value);
StoreJson fromTexts(const std::optional<QStringList>& value);

}  // namespace iw::store_values
