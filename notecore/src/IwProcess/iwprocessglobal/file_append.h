#pragma once
// Appending one file to another as a length-prefixed block: the content's length as an int32,
// then the content. Each logs its failures.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>

namespace notecore {

// Appends the whole source at the destination's position. On success the source is closed and
// the destination stays open after the copy; on failure both are closed. An empty source fails
// ("wrong content length 0").
bool appendFileContent(IwStream& destination, IwStream& source);

// Appends the data file at the end of the target, hands out where the block starts (the old
// end), then flushes, syncs and closes the target. An empty data file fails.
bool appendDataFile(const char* targetPath, const char* dataPath, std::int64_t& startPosition);

}  // namespace notecore
