#pragma once
// Small readers of cloud answers shared by CloudMgr's calls: a field the answer must carry, and
// the last component of a cloud path.

#include "new_sync/net/api_service.h"

#include <QString>

#include <optional>

namespace iw::file_sync {

// The value of a field the answer must carry; FileApiAnswerError names it when it is absent.
template <class T>
const T& required(const std::optional<T>& value, const char* what) {
    if (!value) throw FileApiAnswerError(QStringLiteral("The answer has no %1").arg(QLatin1String(what)));
    return *value;
}

// "/NOTE/Note/a.note" gives "a.note".
inline QString lastComponent(const QString& cloudPath) { return cloudPath.mid(cloudPath.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace iw::file_sync
