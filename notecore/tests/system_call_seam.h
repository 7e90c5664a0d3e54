#pragma once
// Replaces entries of the adapter's system-call table for one test and restores the real
// calls afterwards. Also names the file behind a descriptor, for tests that record calls.

#include "adapter/system_calls.h"

#include <filesystem>
#include <string>

namespace notecore::test {

class SystemCallSeam {
public:
    SystemCallSeam() = default;
    ~SystemCallSeam() { systemCalls() = realSystemCalls(); }
    SystemCallSeam(const SystemCallSeam&) = delete;
    SystemCallSeam& operator=(const SystemCallSeam&) = delete;

    SystemCalls& calls() { return systemCalls(); }
};

inline std::string pathOfDescriptor(int descriptor) {
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor)).string();
}

}  // namespace notecore::test
