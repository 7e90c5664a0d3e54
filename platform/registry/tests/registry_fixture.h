#pragma once
// Each test works below "Software\InkwardenRegistryTests" of both hives, emptied before and after
// it. On Linux the hives live in a folder of the test's own (XDG_DATA_HOME); under Wine in the
// build's Wine prefix.

#include "registry/registry.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#endif

namespace iw::registry::testing {

inline constexpr std::u16string_view kTestRoot = u"Software\\InkwardenRegistryTests";

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        dataHome_ = std::filesystem::current_path() / "registry_test_data" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataHome_);
        std::filesystem::create_directories(dataHome_);
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
#endif
        setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeTestKeys();
        ASSERT_EQ(Key::root(Hive::kCurrentUser).create(kTestRoot, kRead | kSetValue | kCreateSubKey, user_), kSuccess);
        ASSERT_EQ(Key::root(Hive::kLocalMachine).create(kTestRoot, kRead | kSetValue | kCreateSubKey, machine_),
                  kSuccess);
    }

    void TearDown() override {
        user_ = Key();
        machine_ = Key();
        setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeTestKeys();
        setMachineWriteAccess(MachineWriteAccess::kDefault);
    }

    static void removeTestKeys() {
        Key::root(Hive::kCurrentUser).deleteTree(kTestRoot);
        Key::root(Hive::kLocalMachine).deleteTree(kTestRoot);
    }

    Key user_;
    Key machine_;
#ifndef _WIN32
    std::filesystem::path dataHome_;
#endif
};

}  // namespace iw::registry::testing
