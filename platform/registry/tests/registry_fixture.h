#pragma once
// Each test works below "Software\InkwardenRegistryTests\<suite>.<test>" of both hives, emptied
// before and after it, so tests running at once keep apart. On Linux the hives live in a folder
// of the test's own (XDG_DATA_HOME); under Wine in the build's Wine prefix.

#include "registry/registry.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#endif

namespace iw::registry::testing {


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
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(test->test_suite_name()) + "." + test->name();
        testRoot_ = u"Software\\InkwardenRegistryTests\\" + std::u16string(name.begin(), name.end());
        setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeTestKeys();
        ASSERT_EQ(Key::root(Hive::kCurrentUser).create(testRoot_, kRead | kSetValue | kCreateSubKey, user_), kSuccess);
        ASSERT_EQ(Key::root(Hive::kLocalMachine).create(testRoot_, kRead | kSetValue | kCreateSubKey, machine_),
                  kSuccess);
    }

    void TearDown() override {
        user_ = Key();
        machine_ = Key();
        setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeTestKeys();
        setMachineWriteAccess(MachineWriteAccess::kDefault);
    }

    void removeTestKeys() const {
        Key::root(Hive::kCurrentUser).deleteTree(testRoot_);
        Key::root(Hive::kLocalMachine).deleteTree(testRoot_);
    }

    std::u16string testRoot_;  // the same path in both hives
    Key user_;
    Key machine_;
#ifndef _WIN32
    std::filesystem::path dataHome_;
#endif
};

}  // namespace iw::registry::testing
