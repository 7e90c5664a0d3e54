#pragma once
// Identifiers of files and pages: 33 characters, "F" or "P", the 20-digit time stamp of now
// (local "YYYYMMDDhhmmss" and 6 microsecond digits) and 12 random characters of
// kIdAlphabet. The random characters come from a per-thread generator seeded from the
// system's entropy source, so processes and threads draw different ids.

#include <string>
#include <string_view>

namespace notecore {

inline constexpr std::string_view kIdAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr std::size_t kIdRandomLength = 12;

// A new file identifier, logged as "fileid:".
std::string generateFileId();
// A new page identifier, logged as "pageid:" when log is set.
std::string generatePageId(bool log);

}  // namespace notecore
