#pragma once
// The fixtures hand out std::string paths and texts; the bindings take QString.

#include <QString>

#include <string>

namespace iw::test {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace iw::test
