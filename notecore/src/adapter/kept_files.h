#pragma once
// The files the read-only queries read, kept in memory while they are unchanged, so that the
// dozen questions a search or a link check asks of one note cost one read of what they ask for.
// Opens for reading ("rb") made on a thread inside a KeptReads scope are answered from the kept
// bytes; every other open goes to the file system as before. A file is kept in the chunks its
// queries have read, a note's footer, index and the blocks asked for, not its page layers; a
// chunk not kept yet is read from the file when a query first reads it, and only while the file
// is still of the version kept.
//
// A kept file is known by its version: device, inode, size, modification and status-change
// times in nanoseconds, and its footer's bytes (the tail's offset names them) as they are on
// disk. The first open of a file in a query compares the version with the file before it
// answers from memory, and the query's later opens of that file read the same version; a file
// another process replaced or rewrote (a new inode, size or time, or a new footer) is read again
// by the next query, and one changed while a query reads it ends that query's reads with an
// error. A file whose times were already seconds old when it was first opened is compared by its
// status alone: a later write gives it new times. Whatever the library writes through the
// adapter (opens for writing, renames, removes, time changes) drops the file at once, since two
// writes within the file system's clock tick can leave size and times as they were.
//
// At most kKeptFileCount files and about kKeptByteBudget bytes are kept, those not asked for
// lately going first, and each thread holds on to the one it read last; a file above
// kKeptFileSizeLimit is never kept. Safe from any thread.

#include <cstddef>
#include <cstdio>
#include <memory>

namespace notecore {

inline constexpr std::size_t kKeptFileCount = 4096;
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

// A stream over the current version of the file at path, kept first when it is not kept. None
// for a file that is not kept (missing, not regular, too large, unreadable): the caller opens it
// as before, so its failures stay the caller's.
std::FILE* keptStream(const char* path);

// True when the thread's query already reads the kept file at path, or the version kept of it
// is its current one (checked as the first open of a query checks it); the query's opens of it
// are then answered from the kept file. Reads no file that is not kept.
bool keptVersionCurrent(const char* path);

// A result a reader worked out from the bytes of the kept file that a stream of this thread
// reads (the index of its footer), kept with those bytes: the next query of the same version
// takes it instead of reading and working it out again, and it goes with the bytes. slot tells
// the kinds of result apart; cost is what the result holds, counted in the kept files' bytes.
// None, and nothing kept, for a stream over no kept file.
inline constexpr std::size_t kKeptResultSlots = 2;
std::shared_ptr<const void> keptResult(std::FILE* stream, std::size_t slot);
void keepResult(std::FILE* stream, std::size_t slot, std::shared_ptr<const void> result, std::size_t cost);

// Drops the kept bytes of the file at path, if any.
void forgetKeptFile(const char* path);
// Drops every kept file (tests; a host that wants the memory back).
void forgetKeptFiles();
// How many files are kept now, and the bytes they hold (tests).
std::size_t keptFileCount();
std::size_t keptByteCount();

}  // namespace notecore
