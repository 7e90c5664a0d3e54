#pragma once
// The check before appending to a note or mark file opened "rb+": a current file must still end
// with its tail, then the stream moves to the end, where the new blocks go.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>

namespace notecore {

// True with the stream at the end of the file. A file of an older version is not checked for
// the "tail" word (its upgrade rewrites it); an end position of 0 is refused. On failure the
// stream is closed and the handle cleared (closing it again is harmless).
bool move2FileTail(IwStream& stream);
// The same, also giving the end position; an end of 0 is not refused here.
bool move2FileTail(IwStream& stream, std::int64_t& endPosition);

}  // namespace notecore
