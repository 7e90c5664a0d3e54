#pragma once
// The number of file descriptors the test process holds open, to show that a reader closed
// every file it opened.

#include <filesystem>

namespace notecore::test {

inline int openDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace notecore::test
