#pragma once
// A text field of a request body.

#include "new_sync/generated/json/json_convert.h"

#include <QString>

namespace iw::file_sync {

inline Json text(const QString& value) { return value.toStdString(); }

}  // namespace iw::file_sync
