#pragma once
// An exclusive advisory lock on a file, held from tryLock until the lock is destroyed, so that
// two rewrites of one file never run at once. The lock guards nothing against other writers;
// every rewrite of the library takes it.

#include <optional>

namespace notecore {

class ExclusiveFileLock {
public:
    // The lock, or none when the file cannot be opened or another holder has it (errno kept).
    static std::optional<ExclusiveFileLock> tryLock(const char* path);

    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    ~ExclusiveFileLock();

private:
    explicit ExclusiveFileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace notecore
