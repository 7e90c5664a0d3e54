/*
 * Fills the table with the platform's own functions and holds the single copy that the adapter
 * calls through.
 */
#include "adapter/system_calls.h"

#include "adapter/memory_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace notecore {

SystemCalls realSystemCalls() {
    // open is variadic, so a lambda fixes it at three arguments.
    return SystemCalls{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .close = ::close,
        .fopen = std::fopen,
        .fclose = closeStream,
        .fwrite = std::fwrite,
        .fflush = std::fflush,
        .fsync = ::fsync,
        .ftruncate = ::ftruncate,
        .rename = std::rename,
        .remove = [](const char* path) { return std::remove(path); },
        .mkdir = ::mkdir,
        .stat = [](const char* path, struct stat* record) { return ::stat(path, record); },
        .utime = ::utime,
        .access = ::access,
        .flock = ::flock,
    };
}

SystemCalls& systemCalls() {
    // Built on the first call; the returned reference lets a replaced entry act on later calls.
    static SystemCalls table = realSystemCalls();
    return table;
}

}  // namespace notecore
