// The Windows fault report: each case's child (a death test, this program started again)
// initialises the reports in the case's folder and faults; the parent reads the report.

#include "crash_plugin/crash_reports.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

__attribute__((noinline)) void writeToAddressZero() {
    // The address is read from a volatile variable, so the compiler cannot see a constant null
    // pointer and drop the write; the store is volatile too and stays.
    static volatile std::uintptr_t zero = 0;
    *reinterpret_cast<volatile int*>(zero) = 42;
}

class CrashReportsWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The child runs SetUp again and reaches the same folder through the same test name, which
        // also keeps the cases' reports apart.
        folder_ = fs::current_path() / "crash_reports_test_data" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A report left by an earlier run would break the count of one. The child clears the
        // folder too, but before it faults, so its own report stays for the parent.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Gives an empty text unless the folder holds exactly one entry, and the callers' searches
    // then fail as well. A missing folder makes the iterator throw, which also fails the test.
    std::string onlyReport() const {
        std::vector<fs::path> reports;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) reports.push_back(entry.path());
        EXPECT_EQ(reports.size(), 1u);
        if (reports.size() != 1) return {};
        // A backward search from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(reports[0].filename().string().rfind("crash_", 0), 0u);
        // Binary mode keeps the \r\n line ends that the expectations spell out.
        std::ifstream file(reports[0], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder_;
};

TEST_F(CrashReportsWin32Test, AnAccessViolationLeavesOneReportWhoseFramesNameTheModule) {
    // The child must end with the exception's own code, which is negative as an int; the empty
    // pattern accepts whatever it prints.
    EXPECT_EXIT(
        {
            iw::crash::InitializeCrashLogger(folder_.string());
            writeToAddressZero();
        },
        ::testing::ExitedWithCode(int(EXCEPTION_ACCESS_VIOLATION)), "");
    const std::string report = onlyReport();
    EXPECT_EQ(report.rfind("=== Windows Crash Report ===\r\nException Code: 0xc0000005\r\n", 0), 0u) << report;
    EXPECT_NE(report.find("\r\n=== Stack Trace ===\r\n  #0 "), std::string::npos) << report;
    EXPECT_NE(report.find("      Module: crash_core_tests\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n=== System Info ===\r\nOS Version: "), std::string::npos) << report;
}

TEST_F(CrashReportsWin32Test, TheTestCrashCarriesItsFunctionChain) {
    EXPECT_EXIT(
        {
            iw::crash::InitializeCrashLogger(folder_.string());
            iw::crash::TriggerTestCrash();
        },
        ::testing::ExitedWithCode(int(EXCEPTION_ACCESS_VIOLATION)), "");
    EXPECT_NE(onlyReport().find("Function Chain: TriggerTestCrash() -> crash_test_function_1() -> crash_test_function_2() -> "
                                "crash_test_function_3() -> crash_test_function_3() [CRASH_POINT]\r\n"),
              std::string::npos);
}

}  // namespace
