#pragma once
// An optional text that is there and not empty: the import and export treat the two alike.

#include <QString>

#include <optional>

namespace iw::knowledge_base {

inline bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace iw::knowledge_base
