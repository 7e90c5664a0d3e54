#pragma once
// A read-only stream over bytes in memory, which it holds until it is closed: fread, fseek and
// ftell work as on the file; it has no descriptor (fileno gives -1).

#include <cstdio>
#include <memory>
#include <string>

namespace notecore {

// None when the stream cannot be made.
std::FILE* openMemoryStream(std::shared_ptr<const std::string> bytes);

}  // namespace notecore
