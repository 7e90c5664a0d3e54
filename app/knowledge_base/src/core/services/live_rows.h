#pragma once
// The condition of the knowledge tables' rows that are not marked deleted (state 1).

#include <QString>

namespace iw::knowledge_base {

inline const QString kLive = QStringLiteral("state != 1");

}  // namespace iw::knowledge_base
