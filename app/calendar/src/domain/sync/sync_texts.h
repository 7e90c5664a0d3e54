#pragma once
// Small texts of the sync log lines.

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace iw::calendar::sync_text {

inline QString of(const std::optional<std::int64_t>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
inline QString of(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
inline QString of(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString of(const std::optional<bool>& value) { return value ? of(*value) : QStringLiteral("null"); }

// The first record of each id (a missing id counts as the empty one).
template <class List, class Id>
QHash<QString, typename List::value_type> firstById(const List& list, Id id) {
    QHash<QString, typename List::value_type> byId;
    byId.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& record : list) {
        const QString key = id(*record).value_or(QString());
        if (!byId.contains(key)) byId.insert(key, record);
    }
    return byId;
}

}  // namespace iw::calendar::sync_text
