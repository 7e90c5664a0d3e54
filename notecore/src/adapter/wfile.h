#pragma once
// The file adapter: every path of the library is a UTF-8 C string and reaches the file system
// only through these functions. A Windows build converts paths with utf8ToWide and calls the
// wide-character runtime; on Linux paths are bytes already, so the calls take them as they are.
// Results are those of the system call: 0 on success, -1 (or none) with errno set on failure.

#include <cstdint>
#include <cstdio>

namespace notecore {

// The runtime's stat record with a 32-bit size and 64-bit times.
struct WFileStat {
    std::uint32_t device = 0;
    std::uint16_t inode = 0;
    std::uint16_t mode = 0;
    std::uint16_t linkCount = 0;
    std::uint16_t user = 0;
    std::uint16_t group = 0;
    std::uint32_t specialDevice = 0;
    std::int32_t size = 0;
    std::int64_t accessTime = 0;
    std::int64_t modificationTime = 0;
    std::int64_t changeTime = 0;
};

// Access and modification time, seconds since the epoch.
struct WFileTimes {
    std::int64_t accessTime = 0;
    std::int64_t modificationTime = 0;
};

// 0 when the access is possible (mode 0: the file exists). Null or empty path: -1.
int wfileAccess(const char* path, int mode);
// A stream as fopen gives it, or none; none at once for a null path or mode, and none (errno
// EISDIR) for a folder, which Windows does not open as a file either.
std::FILE* wfileOpen(const char* path, const char* mode);
// Null or empty path: -1.
int wfileMkdir(const char* path);
// A descriptor opened with the flags (a created file gets the permissions the umask leaves),
// or -1; -1 at once for a null path.
int wfileOpenFd(const char* path, int flags);
// Null or empty path: -1.
int wfileRemove(const char* path);
// Replaces an existing destination file in one step. Null or empty path: -1.
int wfileRename(const char* oldPath, const char* newPath);
// -1 when no record is given, and with EOVERFLOW for a file of 2 GiB or more.
int wfileStat(const char* path, WFileStat* record);
// Sets access and modification time. -1 when no record is given.
int wfileUtime(const char* path, const WFileTimes* times);

}  // namespace notecore
