#pragma once
// A field an answer must carry for the step at hand; its absence ends the step with
// FileApiAnswerError naming the field.

#include "new_sync/net/api_service.h"

namespace iw::file_sync {

template <class T>
const T& requiredField(const std::optional<T>& value, const char* what) {
    if (!value) throw FileApiAnswerError(QStringLiteral("The answer has no %1").arg(QLatin1String(what)));
    return *value;
}

}  // namespace iw::file_sync
