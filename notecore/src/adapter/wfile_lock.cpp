/*
 * Ties a flock to an object's lifetime: tryLock opens and locks, a move passes the descriptor on,
 * and the destructor closes it, which releases the lock.
 */
#include "adapter/wfile_lock.h"

#include "adapter/system_calls.h"
#include "adapter/wfile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

namespace notecore {

std::optional<ExclusiveFileLock> ExclusiveFileLock::tryLock(const char* path) {
    const int descriptor = wfileOpenFd(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (systemCalls().flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        systemCalls().close(descriptor);
        errno = error;
        return std::nullopt;
    }
    return ExclusiveFileLock(descriptor);
}

// The source is left with -1, which its destructor does not close.
ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept {
    // The lock held here before moves into other and lasts until other lets it go.
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

ExclusiveFileLock::~ExclusiveFileLock() {
    if (descriptor_ >= 0) systemCalls().close(descriptor_);
}

}  // namespace notecore
