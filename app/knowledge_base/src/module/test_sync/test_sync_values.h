#pragma once
// The values the sync test page takes anew at every press, and its text helpers.

#include "core/clock.h"
#include "lib_base/database/tables/column_value.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace iw::knowledge_base::test_sync {

// Now, its text form and its whole milliseconds since the epoch in decimal.
struct Moment {
    TimePoint now;
    QString text;
    QString ms;
    qint64 milliseconds = 0;
};

inline Moment moment() {
    const TimePoint now = clock().now();
    const qint64 milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return Moment{now, db::fieldText(now), QString::number(milliseconds), milliseconds};
}

inline QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// An absent value joined into a text reads "null".
inline QString orNull(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

// The text itself up to 50 characters, else its first 50 and "...".
inline QString cut(const QString& text) { return text.size() <= 50 ? text : text.left(50) + QStringLiteral("..."); }

}  // namespace iw::knowledge_base::test_sync
