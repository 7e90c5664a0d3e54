#pragma once
// A test seam of the package's doors to the native libraries: told the name of each library
// call before it is made, on the calling thread.

#include <functional>
#include <string_view>

namespace iw::document {

using CallObserver = std::function<void(std::string_view operation)>;

}  // namespace iw::document
