#pragma once
// Creating chains of folders by UTF-8 path.

#include <cstddef>

namespace notecore {

// The longest folder path, in bytes, that createDirPath accepts.
inline constexpr std::size_t MAX_PATH_LEN = 4096;

// Creates every missing folder of a path that ends with "/" ("\" counts as "/"); a leading "/"
// and a drive's "C:/" are never created. False, logged, when the path is refused or a folder
// cannot be made.
bool createDirPath(const char* directoryPath);

// Creates the folder of a file path (everything up to the last "/" or "\") unless it exists.
bool mkMutiDir(const char* filePath);

}  // namespace notecore
