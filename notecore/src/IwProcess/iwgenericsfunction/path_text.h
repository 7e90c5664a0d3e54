#pragma once
// File-name parts of paths.

#include <string>
#include <string_view>

namespace notecore {

// The path from its last "." when that lies in the file name (after the last "/" or "\");
// otherwise ".png", the extension of the library's own images.
std::string imageExtensionOfPath(std::string_view path);

}  // namespace notecore
