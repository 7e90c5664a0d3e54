#pragma once
// The failed answer of an export, told by its text.

#include <plugin_note/domain/failure.h>

#include <QString>

namespace iw::note {

inline Result<QString> failure(const QString& text) { return Result<QString>::failure(Failure(text)); }

}  // namespace iw::note
