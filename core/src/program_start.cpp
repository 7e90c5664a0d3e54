#include "core/program_start.h"

namespace iw {
namespace {

// Taken while the program loads, before main runs.
const QDateTime startedAt = QDateTime::currentDateTimeUtc();

}  // namespace

QDateTime programStartTime() { return startedAt; }

}  // namespace iw
