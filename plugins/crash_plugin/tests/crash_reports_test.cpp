// The crash reports of a process that faults: each case's child (a death test, this program
// started again) initialises the reports in the case's own folder and dies; the parent reads
// what the child left there.

#include "crash_plugin/crash_reports.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <thread>

// A weak declaration: its address is null when no sanitizer runtime is linked in, which
// faultWhileAllocating tests before calling it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The hook runs on each allocation once it is installed; this flag keeps it quiet until the one
// that is meant to fault.
std::atomic<bool> faultInAllocator{false};

// Sanitizers would report the write before the processor faults on it.
__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void writeToAddressZero() {
    // Read through a volatile, the address is unknown to the compiler. A plain null constant would
    // let it treat the write as undefined and remove it or replace it with a trap, which raises
    // another signal.
    static volatile std::uintptr_t zero = 0;
    *reinterpret_cast<volatile int*>(zero) = 42;
}

void faultingMallocHook(const volatile void*, std::size_t) {
    if (faultInAllocator) writeToAddressZero();
}

// The hooks are installed as a pair, so this one fills the second place and does nothing.
void freeHook(const volatile void*) {}

ssize_t faultingWrite(void*, const char*, std::size_t) {
    writeToAddressZero();
    return 0;
}

// Faults inside the allocator: under the sanitizers through their malloc hook (a report that
// allocated would fault again inside the handler and die without a report); with glibc's
// allocator through malloc_stats, which prints to stderr while it holds the main arena's lock
// (a report that allocated would hang).
void faultWhileAllocating() {
    if (__sanitizer_install_malloc_and_free_hooks) {
        __sanitizer_install_malloc_and_free_hooks(&faultingMallocHook, &freeHook);
        faultInAllocator = true;
        // The volatile pointer keeps the compiler from dropping an allocation whose result is
        // otherwise unused; without the allocation the hook would not run.
        void* volatile block = std::malloc(64);
        std::free(block);
        return;
    }
    cookie_io_functions_t io{nullptr, &faultingWrite, nullptr, nullptr};
    FILE* faulting = fopencookie(nullptr, "w", io);
    // Unbuffered, so the first output reaches faultingWrite at once, while malloc_stats is still
    // running. With a buffer the fault could come later, after the lock has been released.
    setvbuf(faulting, nullptr, _IONBF, 0);
    stderr = faulting;
    malloc_stats();
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CrashReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Each test has a folder of its own, named after it. The extra "nested" level means that
        // the parent folder is missing too and has to be created along with it.
        folder_ = fs::current_path() / "crash_reports_test_data" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() / "nested";
        // Clears what an interrupted run may have left, since onlyReport counts all entries. The
        // child runs this as well, but before its crash, so its report survives.
        fs::remove_all(folder_.parent_path());
        started_ = std::time(nullptr);
    }
    void TearDown() override { fs::remove_all(folder_.parent_path()); }

    void initialise() const { iw::crash::InitializeCrashLogger(folder_.string()); }

    // The one report the child left, its name checked against the time of the run.
    std::string onlyReport() const {
        std::vector<fs::path> reports;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) reports.push_back(entry.path());
        EXPECT_EQ(reports.size(), 1u);
        // A function that returns a value cannot use ASSERT, so it leaves by hand before
        // reports[0] is read; the empty text then makes the caller's searches for expected lines
        // fail as well.
        if (reports.size() != 1) return {};
        const std::string name = reports[0].filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(crash_\d{8}_\d{6}\.txt)"))) << name;
        std::tm written{};
        // Skips the six characters of "crash_" and takes the next 15: "crash_20240131_235959.txt"
        // gives "20240131_235959".
        std::istringstream(name.substr(6, 15)) >> std::get_time(&written, "%Y%m%d_%H%M%S");
        // Lets mktime find out whether daylight saving applies. The zero from the initialiser
        // would claim standard time and put a summer report an hour off.
        written.tm_isdst = -1;
        const std::time_t at = std::mktime(&written);
        // One second of slack on both sides, because names carry whole seconds and the two clock
        // readings may round differently.
        EXPECT_GE(at, started_ - 1) << name;
        EXPECT_LE(at, std::time(nullptr) + 1) << name;
        return readAll(reports[0]);
    }

    fs::path folder_;
    std::time_t started_ = 0;
};

TEST_F(CrashReportsTest, NothingBeforeInitialisation) {
    // The checks run in the child, which has not initialised anything, and come back as its exit
    // code: 0 when all three hold.
    EXPECT_EXIT(
        {
            const bool empty = iw::crash::CrashLogDirectory().empty() && iw::crash::ListCrashLogFiles().empty() &&
                               !iw::crash::ClearCrashLogs();
            std::exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(CrashReportsTest, ANullWriteLeavesOneFaultReportWhoseFramesNameTheModule) {
    EXPECT_EXIT(
        {
            initialise();
            writeToAddressZero();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string report = onlyReport();
    // 0xb is 11, the number of SIGSEGV, and flag 0x1 is the si_code for an address that is not
    // mapped. Joining the heading directly to "  #0 " checks that frames follow it without a gap.
    for (const char* line : {"=== Linux Crash Report ===\nException Code: 0xb\n",
                             "\nException Address: 0x0000000000000000\nException Flags: 0x1\n\n=== Stack Trace ===\n  #0 ",
                             "\n\n=== System Info ===\nOS Version: ", "\nProcess ID: ", "\nThread ID: ",
                             "\n\n=== Symbol Info ===\nCurrent Directory: "})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // A module line with the bare file name is written only for frames without a symbol, such as
    // writeToAddressZero, which has internal linkage. Named frames show the path that the loader
    // reports.
    EXPECT_NE(report.find("      Module: crash_core_tests\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("=== Crash Context ==="), std::string::npos);
    EXPECT_EQ(report.find("Note: No application code"), std::string::npos);
}

TEST_F(CrashReportsTest, TheTestCrashReportsItsFunctionChain) {
    EXPECT_EXIT(
        {
            initialise();
            iw::crash::TriggerTestCrash();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string report = onlyReport();
    // rfind with position 0 can match only at the very start, so this tests a prefix without
    // searching the whole report.
    EXPECT_EQ(report.rfind("=== Linux Crash Report ===\n", 0), 0u) << report;
    EXPECT_NE(report.find("\n\n=== Crash Context ===\nFunction Chain: TriggerTestCrash() -> crash_test_function_1() -> "
                          "crash_test_function_2() -> crash_test_function_3() -> crash_test_function_3() "
                          "[CRASH_POINT]\n\n=== System Info ===\n"),
              std::string::npos)
        << report;
}

TEST_F(CrashReportsTest, AnAbortInAnotherThreadLeavesTheSignalReportThenAborts) {
    EXPECT_EXIT(
        {
            initialise();
            std::thread([] { std::abort(); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string report = onlyReport();
    EXPECT_EQ(report.rfind("=== Linux Signal Crash Report ===\nSignal: 6\nSignal Name: SIGABRT (Abort)\n\n"
                           "=== Stack Trace ===\n  #0 ",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("\n\n  Note: No application code found in stack trace.\n"
                          "  This may indicate the crash occurred in system libraries.\n"
                          "  Check if debug symbols (.pdb files) are available.\n\n=== System Info ===\n"),
              std::string::npos)
        << report;
}

TEST_F(CrashReportsTest, AFaultInsideTheAllocatorStillLeavesItsReport) {
    EXPECT_EXIT(
        {
            initialise();
            faultWhileAllocating();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The heading shows that the handler got as far as writing its file although the allocator was
    // interrupted halfway. A handler that needed memory would have hung or faulted again.
    EXPECT_EQ(onlyReport().rfind("=== Linux Crash Report ===\nException Code: 0xb\n", 0), 0u);
}

TEST_F(CrashReportsTest, ListingAndClearingTakeOnlyRegularTxtFiles) {
    // Runs in the test process itself, not in a child, so the fault handlers stay installed for
    // the tests that follow in the same process.
    initialise();
    // Each name breaks one condition except the first: "old.TXT" has the wrong case and
    // "notes.txt.bak" the wrong ending. The directory "x.txt" below has the right ending but is no
    // regular file.
    for (const char* name : {"crash_1.txt", "old.TXT", "notes.txt.bak"}) std::ofstream(folder_ / name) << "x";
    fs::create_directory(folder_ / "x.txt");
    EXPECT_EQ(iw::crash::CrashLogDirectory(), folder_.string());
    EXPECT_EQ(iw::crash::ListCrashLogFiles(), std::vector<std::string>{(folder_ / "crash_1.txt").string()});
    EXPECT_TRUE(iw::crash::ClearCrashLogs());
    EXPECT_FALSE(fs::exists(folder_ / "crash_1.txt"));
    for (const char* kept : {"old.TXT", "notes.txt.bak", "x.txt"}) EXPECT_TRUE(fs::exists(folder_ / kept)) << kept;
    // With the folder gone, clearing has to report failure while listing just comes back empty;
    // neither may throw.
    fs::remove_all(folder_);
    EXPECT_FALSE(iw::crash::ClearCrashLogs()) << "a folder removed meanwhile";
    EXPECT_TRUE(iw::crash::ListCrashLogFiles().empty());
}

}  // namespace
