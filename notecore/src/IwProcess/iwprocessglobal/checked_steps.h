#pragma once
// The seek and read steps of the file checks, each logging the caller's own failure text (as a
// system error line) so every check keeps its messages.

#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log/note_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

bool seekOrLog(std::FILE* file, long offset, int origin, std::string_view failureText, log::ErrmsgLabel label);
// streamFileSize, or none after logging failureText (the readers' seek failure text).
std::optional<std::int64_t> fileSizeOrLog(std::FILE* file, std::string_view failureText, log::ErrmsgLabel label);
std::optional<std::int64_t> fileSizeOrLog(IwStream& stream, std::string_view failureText, log::ErrmsgLabel label);
// Reads exactly size bytes; a short read counts as a failure.
bool readOrLog(std::FILE* file, void* buffer, std::size_t size, std::string_view failureText, log::ErrmsgLabel label);
// Reads one little-endian int32 (a length word or a count); failureText is logged with a comma.
bool readWordOrLog(std::FILE* file, std::int32_t& value, std::string_view failureText);

// Closes a stream the check opened itself (close only); "fclose error" when that fails.
bool closeOrLog(IwStream& stream);

// The text of a fixed-size field up to its first zero byte.
std::string textUpToZero(const char* bytes, std::size_t size);

// Whether the four bytes are a type word of the current format ("note" or "mark").
bool isCurrentTypeWord(std::string_view typeWord);

}  // namespace notecore
