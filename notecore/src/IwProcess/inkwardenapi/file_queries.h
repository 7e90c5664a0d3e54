#pragma once
// The file and page queries behind the C interface's query exports: a file's id, its
// recognition language and type, and the id of one page. Each binds a load part of its own,
// reads and closes the file again; none writes anything.

#include <cstdint>
#include <string>

namespace notecore {

// FILE_ID; "" when the file cannot be read or its FILE_ID is "none" (logged).
std::string fetchFileIdFromFile(std::string path);
// FILE_RECOGN_LANGUAGE ("none" when unset or unreadable), between its own Begin and End lines.
std::string fetchFileRecognLanguageImpl(std::string path);
// FILE_RECOGN_TYPE (0 when unset; -1 when unreadable), between its own Begin and End lines.
std::int32_t fetchFileRecognTypeImpl(std::string path);
// The page's PAGEID; "" when it has none or cannot be read (logged).
std::string fetchPageIdImpl(std::string path, std::int32_t page);

}  // namespace notecore
