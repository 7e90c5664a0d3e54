#pragma once
// Checks for the tests of steps that rewrite a file through its sibling "<file>.update".

#include "note_fixture/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace notecore::test {

// The file holds its old bytes and no descriptor of this process names the sibling.
inline void expectFileKeptAndSiblingClosed(const std::string& path, const std::string& original,
                                           const std::string& sibling) {
    EXPECT_EQ(iw::test::readFileBytes(path), original);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        EXPECT_FALSE(!error && target.string().starts_with(sibling)) << "sibling still open";
    }
}

}  // namespace notecore::test
