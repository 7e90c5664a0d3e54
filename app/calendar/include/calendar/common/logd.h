#pragma once
// The to-do code's one log call: a debug line under the module "calendar".

#include "lib_base/alog.h"

#include <source_location>

namespace iw::calendar {

inline void logd(const QString& text, std::source_location where = std::source_location::current()) {
    ALog(text, ALogMode::debug, QStringLiteral("calendar"), where);
}

}  // namespace iw::calendar
