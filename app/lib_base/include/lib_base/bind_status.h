#pragma once
// The tablet-binding state of an account as the server reports it, stored as one letter.

#include <QString>

#include <optional>

namespace iw {

enum class BindStatus { bind, unbind, none };

// "U" gives unbind, "N" gives none, anything else (also absent) gives bind.
BindStatus parseBindStatus(const std::optional<QString>& code);
// "B", "U" or "N".
QString bindStatusCode(BindStatus status);

}  // namespace iw
