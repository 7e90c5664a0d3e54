#pragma once
// Files whose path comes from the contents of another file (a link's destination is written by
// whoever made the note, which may come from the cloud or a tablet). Such a path is opened only
// for reading, without blocking and without creating anything, and is refused unless it names
// a regular file: a FIFO, device or folder would stall or mislead the readers.

#include <cstdio>

namespace notecore {

// A read-only stream of the regular file at path: opened with O_RDONLY | O_NONBLOCK (a FIFO or
// device returns at once), then checked with fstat. Null, with errno set, for a null or empty
// path, a missing file or anything that is not a regular file.
std::FILE* wfileOpenUntrusted(const char* path);

// Whether wfileOpenUntrusted gives a stream; the stream is closed again.
bool wfileIsRegularForReading(const char* path);

}  // namespace notecore
