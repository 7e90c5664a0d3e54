#include "oss_log.h"

namespace iw::oss {
namespace {

LogLineSink& sink() {
    static LogLineSink current;
    return current;
}

}  // namespace

void setOssLogSink(LogLineSink replacement) { sink() = std::move(replacement); }

void ossLog(const QString& line, std::source_location where) {
    if (sink()) sink()(line, where);
}

}  // namespace iw::oss
