#pragma once
// libnotecore.so loaded once per test suite by absolute path, as the application loads it, and
// its exports resolved by name.

#include "log_capture/log_capture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notecore::test {

class LoadedLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = dlopen(NOTECORE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    static void TearDownTestSuite() {
        if (library_ != nullptr) dlclose(library_);
        library_ = nullptr;
    }

    template <typename Function>
    static Function* resolve(const char* name) {
        auto* function = reinterpret_cast<Function*>(dlsym(library_, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    static std::vector<std::string> allMessages(const iw::test::LogCapture& log) {
        std::vector<std::string> messages;
        for (const auto& entry : log.entries()) messages.push_back(entry.message);
        return messages;
    }

    static inline void* library_ = nullptr;
};

// An export resolved by its name: NOTECORE_EXPORT(fetchFileId)("a.note").
#define NOTECORE_EXPORT(name) resolve<decltype(name)>(#name)

}  // namespace notecore::test
