#pragma once
// The files the read-only queries read, kept whole in memory while they are unchanged, so that
// the dozen questions a search or a link check asks of one note cost one read of it. Opens for
// reading ("rb") made on a thread inside a KeptReads scope are answered from the kept bytes;
// every other open goes to the file system as before.
//
// A kept file is known by its version: device, inode, size, modification and status-change
// times in nanoseconds, and its footer's bytes (the tail's offset names them) as they are on
// disk. The first open of a file in a query compares the version with the file before it
// answers from memory, and the query's later opens of that file take the same bytes, so one
// query reads one version; a file another process replaced or rewrote (a new inode, size or
// time, or a new footer) is read again by the next query. A file whose times were already
// seconds old when it was read is compared by its status alone: a later write gives it new
// times. Whatever the library writes through the adapter (opens for writing, renames, removes,
// time changes) drops the file at once, since two writes within the file system's clock tick
// can leave size and times as they were.
//
// At most kKeptFileCount files and kKeptByteBudget bytes are kept, those not asked for lately
// going first, and each thread holds on to the one it read last; a file above kKeptFileSizeLimit
// is never kept. Safe from any thread.

#include <cstddef>
#include <cstdio>

namespace notecore {

inline constexpr std::size_t kKeptFileCount = 256;
inline constexpr std::size_t kKeptByteBudget = std::size_t{64} << 20;
inline constexpr std::size_t kKeptFileSizeLimit = std::size_t{8} << 20;

// While one lives on a thread, that thread's "rb" opens go through the kept files.
class KeptReads {
public:
    KeptReads();
    ~KeptReads();
    KeptReads(const KeptReads&) = delete;
    KeptReads& operator=(const KeptReads&) = delete;

    static bool active();
};

// A stream over the kept bytes of the current version of the file at path, read and kept first
// when they are not kept. None for a file that is not kept (missing, not regular, too large,
// unreadable): the caller opens it as before, so its failures stay the caller's.
std::FILE* keptStream(const char* path);

// True when the thread's query already took the kept bytes of the file at path, or the bytes
// kept of it are of its current version (checked as the first open of a query checks them);
// the query's opens of it are then answered from those bytes. Reads no file that is not kept.
bool keptVersionCurrent(const char* path);

// Drops the kept bytes of the file at path, if any.
void forgetKeptFile(const char* path);
// Drops every kept file (tests; a host that wants the memory back).
void forgetKeptFiles();
// How many files are kept now (tests).
std::size_t keptFileCount();

}  // namespace notecore
