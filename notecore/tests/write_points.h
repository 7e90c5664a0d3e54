#pragma once
// Counts the write points of an edit (each stream write, flush and sync), then runs the edit
// again once per point with ENOSPC injected there. The StreamWrite forms count and fail only
// the stream writes.

#include "system_call_seam.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace notecore::test {

// The number of write points the edit passes when nothing fails.
inline int countWritePoints(const std::function<void()>& edit) {
    int points = 0;
    SystemCallSeam seam;
    seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        ++points;
        return std::fwrite(data, size, count, stream);
    };
    seam.calls().fflush = [&](std::FILE* stream) { return ++points, std::fflush(stream); };
    seam.calls().fsync = [&](int descriptor) { return ++points, ::fsync(descriptor); };
    edit();
    return points;
}

// Runs the edit with the write point failing (numbered from 1) with ENOSPC.
inline void withWritePointFailing(int failing, const std::function<void()>& edit) {
    SystemCallSeam seam;
    int point = 0;
    const auto fails = [&] {
        if (++point != failing) return false;
        errno = ENOSPC;
        return true;
    };
    seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        return fails() ? std::size_t(0) : std::fwrite(data, size, count, stream);
    };
    seam.calls().fflush = [&](std::FILE* stream) { return fails() ? EOF : std::fflush(stream); };
    seam.calls().fsync = [&](int descriptor) { return fails() ? -1 : ::fsync(descriptor); };
    edit();
}

// The number of stream writes the edit makes when nothing fails.
inline int countStreamWrites(const std::function<void()>& edit) {
    int writes = 0;
    SystemCallSeam seam;
    seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        ++writes;
        return std::fwrite(data, size, count, stream);
    };
    edit();
    return writes;
}

// Runs the edit with its stream write failing (numbered from 1) with ENOSPC.
inline void withStreamWriteFailing(int failing, const std::function<void()>& edit) {
    SystemCallSeam seam;
    int write = 0;
    seam.calls().fwrite = [&](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
        if (++write != failing) return std::fwrite(data, size, count, stream);
        errno = ENOSPC;
        return std::size_t{0};
    };
    edit();
}

}  // namespace notecore::test
