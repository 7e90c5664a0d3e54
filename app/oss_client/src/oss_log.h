#pragma once
// The client's log: lines go to the sink that start-up sets (ALog at debug level) and are
// dropped until then.

#include "lib_base/alog.h"

#include <QString>

#include <source_location>

namespace iw::oss {

void setOssLogSink(LogLineSink sink);
void ossLog(const QString& line, std::source_location where = std::source_location::current());

}  // namespace iw::oss
