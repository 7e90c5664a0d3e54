// Every write point of every page edit: a write, flush, sync or close that fails at any point
// fails the edit and leaves the note byte for byte as it was, sound, with no file left open.

#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/page_edit_workers.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "open_descriptors.h"
#include "page_edit_notes.h"
#include "page_edit_table.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace notecore {
namespace {

using test::Edit;
using test::edits;
using test::writeNote;

using iw::test::readFileBytes;
using testing::Contains;
using testing::HasSubstr;

// The write-side calls of a run, counted in the order they come; the one numbered failAt fails
// with ENOSPC (a close still closes).
class WriteSideCalls {
public:
    // Routes four calls through failsNow. The default of -1 never equals a count that starts at 0,
    // so such an object only records.
    explicit WriteSideCalls(int failAt = -1) : failAt_(failAt) {
        SystemCalls& calls = seam_.calls();
        calls.fwrite = [this](const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
            // Noted before the failure check, so that a stream whose very first write fails still
            // has its close counted.
            written_.insert(stream);
            return failsNow() ? std::size_t{0} : std::fwrite(data, size, count, stream);
        };
        calls.fflush = [this](std::FILE* stream) { return failsNow() ? EOF : std::fflush(stream); };
        calls.fsync = [this](int descriptor) { return failsNow() ? -1 : ::fsync(descriptor); };
        calls.fclose = [this](std::FILE* stream) {
            // Erased before the close, because the C library may hand the same FILE address to a
            // later open. Streams that were only read are not in the set, and their closes are not
            // numbered.
            const bool afterWriting = written_.erase(stream) > 0;
            const int result = std::fclose(stream);
            // The stream is already closed when the failure is reported, so the simulated failure
            // leaks no descriptor itself. The && keeps failsNow from counting the close of an
            // unwritten stream.
            return afterWriting && failsNow() ? EOF : result;
        };
    }
    int count() const { return count_; }

private:
    // Numbers calls from 0 and fails exactly one: with failAt 2 the first two calls pass, the
    // third fails, and later ones, such as those of a rollback, work again.
    bool failsNow() {
        if (count_++ != failAt_) return false;
        errno = ENOSPC;
        return true;
    }

    test::SystemCallSeam seam_;
    int failAt_;
    int count_ = 0;
    std::set<std::FILE*> written_;
};

// A first run without failures counts the calls of an edit, then the edit is repeated once per
// call: 12 calls would give 12 repeats, with failAt from 0 to 11.
TEST(PageEditWritePoints, AFailureAtAnyWritePointLeavesTheNoteAsItWas) {
    for (const Edit& edit : edits()) {
        int calls = 0;
        {
            iw::test::TempFolder folder;
            edit.setUp(folder.path().string());
            // Created after setUp so that writing the fixture is not counted; the failing runs
            // keep the same order, which makes their numbers match.
            WriteSideCalls recording;
            ASSERT_TRUE(edit.run(folder.path().string())) << edit.name;
            calls = recording.count();
        }
        // With a count of 0 the loop below would not run at all and the test would pass without
        // checking anything.
        ASSERT_GT(calls, 3) << edit.name;
        for (int failAt = 0; failAt < calls; ++failAt) {
            iw::test::TempFolder folder;
            const std::string root = folder.path().string();
            const std::string path = root + "/" + edit.edited;
            edit.setUp(root);
            const bool existed = std::filesystem::exists(path);
            const std::string before = existed ? readFileBytes(path) : std::string();
            // The baseline is taken with the fixture written and the edit not yet started, so a
            // difference afterwards comes from the edit.
            const int descriptors = test::openDescriptorCount();
            {
                WriteSideCalls failing(failAt);
                EXPECT_FALSE(edit.run(root)) << edit.name << ", call " << failAt;
            }
            EXPECT_EQ(test::openDescriptorCount(), descriptors) << edit.name << ", call " << failAt;
            if (existed) {
                EXPECT_EQ(readFileBytes(path), before) << edit.name << ", call " << failAt;
            }
            // A note made for the edit is there only when the edit succeeded.
            if (!existed) {
                EXPECT_FALSE(std::filesystem::exists(path)) << edit.name << ", call " << failAt;
            }
        }
    }
}

// The failed sync forces the edit to undo what it wrote, and the undo fails as well; the edit must
// then return false and log the failure.
TEST(PageEditWritePoints, AFailedCutBackIsAnErrorLineAndAFailure) {
    iw::test::TempFolder folder;
    const std::string path = folder.file("edit.note");
    writeNote(path, 5);
    test::SystemCallSeam seam;
    seam.calls().fsync = [&path](int descriptor) {
        // Syncs of other files go through, so the failure strikes the note itself.
        if (test::pathOfDescriptor(descriptor) != path) return ::fsync(descriptor);
        errno = EIO;
        return -1;
    };
    seam.calls().ftruncate = [](int, off_t) {
        errno = EIO;
        return -1;
    };
    iw::test::LogCapture log;
    EXPECT_FALSE(movePage(path.c_str(), 5, 2));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(HasSubstr("ftruncate failed-----errno:")));
}

}  // namespace
}  // namespace notecore
