#pragma once
// Values of the cloud's records as the knowledge tables keep them: times in milliseconds since
// the epoch, the server's ids, and values a write cannot do without.

#include "knowledge_base/sync/core/sync_dao.h"

#include "core/clock.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace iw::knowledge_base {

inline TimePoint fromServerMilliseconds(qint64 milliseconds) { return TimePoint(std::chrono::milliseconds(milliseconds)); }
inline qint64 toServerMilliseconds(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Whether a row holds the id the server gave its record; the server counts from 1.
inline bool hasServerId(const std::optional<std::int64_t>& id) { return id && *id > 0; }

// The value, or MissingRecordValueError naming the record and the key.
template <class T>
const T& requiredValue(const std::optional<T>& value, const char* record, const char* key) {
    if (!value) throw MissingRecordValueError(QStringLiteral("%1 has no %2").arg(QLatin1String(record), QLatin1String(key)));
    return *value;
}

}  // namespace iw::knowledge_base
