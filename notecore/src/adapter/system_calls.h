#pragma once
// Every system call that the file adapter makes, and every stream write and flush of the
// library, goes through this one table. Production code uses the real calls; tests (which run
// as root, so permissions cannot fail them) replace an entry to fail a call with a chosen errno
// or to record the calls made.

#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

#include <cstdio>
#include <functional>

namespace notecore {

struct SystemCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<int(int descriptor)> close;
    std::function<std::FILE*(const char* path, const char* mode)> fopen;
    std::function<int(std::FILE* stream)> fclose;
    std::function<std::size_t(const void* data, std::size_t size, std::size_t count, std::FILE* stream)> fwrite;
    std::function<int(std::FILE* stream)> fflush;
    std::function<int(int descriptor)> fsync;
    std::function<int(int descriptor, off_t length)> ftruncate;
    std::function<int(const char* oldPath, const char* newPath)> rename;
    std::function<int(const char* path)> remove;
    std::function<int(const char* path, mode_t mode)> mkdir;
    std::function<int(const char* path, struct stat* record)> stat;
    std::function<int(const char* path, const struct utimbuf* times)> utime;
    std::function<int(const char* path, int mode)> access;
    std::function<int(int descriptor, int operation)> flock;
};

// The real calls of the operating system.
SystemCalls realSystemCalls();

// The table in use. Not locked: tests change it while no other thread uses the adapter.
SystemCalls& systemCalls();

}  // namespace notecore
