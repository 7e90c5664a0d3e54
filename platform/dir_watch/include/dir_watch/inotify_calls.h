#pragma once
// The inotify system calls the watcher makes, behind one seam so tests can fail them
// (ENOSPC at a chosen watch) or inject what a read returns (IN_Q_OVERFLOW). Called from the
// watcher's own thread.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace iw::dir_watch {

class InotifyCalls {
public:
    virtual ~InotifyCalls() = default;
    // As inotify_init1, inotify_add_watch, inotify_rm_watch and read; -1 and errno on failure.
    virtual int init(int flags);
    virtual int addWatch(int fd, const char* path, std::uint32_t mask);
    virtual int removeWatch(int fd, int wd);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
};

// The real calls.
InotifyCalls& systemInotifyCalls();

}  // namespace iw::dir_watch
