// The upgrade exports: what the dispatchers do with files of each kind of version, the closing
// work on the sibling and the file's times, and the one message of the asynchronous form.

#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/legacy_note.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "log/note_clock.h"
#include "morvo_iw/context_registry.h"
#include "notecore/notecore.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <utime.h>

namespace {

using iw::test::readFileBytes;
using notecore::readFileTypeWord;
using notecore::readFileVersion;
using notecore::verifyFileUseful;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs the upgrade exports on files written into a temporary folder and checks the result, the
// version read back from disk, the logged lines and the ".update" sibling. The fixture holds the
// folder and the context that the tests share with the exports. writeSound supplies small two-page
// files, while tests that walk several steps build a three-page note. The stop test puts its own
// clock in place for one block, and the asynchronous test waits on boolPosts, which recordBool
// fills from the host message callback.
class UpgradeExportsTest : public testing::Test {
protected:
    // The context is a plain integer handle, so no member destructor would release it. This body
    // runs before the folder member is destroyed.
    ~UpgradeExportsTest() override { freeCommon(context); }

    std::string writeSound(const std::string& name, std::string_view version, std::string_view typeWord = "note") {
        iw::test::SampleNote note = iw::test::soundNote(version, 2);
        // Both type words used here have four characters, so a mark differs from a note in its
        // first four bytes and the rest keeps its place. The file name is chosen separately by the
        // caller.
        note.file.patchBytes(0, typeWord);
        const std::string path = folder.file(name);
        note.file.writeFile(path);
        return path;
    }

    TempFolder folder;
    std::int64_t context = createInkWardenNote();
};

TEST_F(UpgradeExportsTest, CurrentNoteAtOnceAndA20230014NoteThroughTheLastTwoSteps) {
    // A current file needs no backup path: the call succeeds with an empty one and just logs that
    // there is nothing to do.
    const std::string current = writeSound("current.note", "IW_FILE_VER_20260016");
    iw::test::LogCapture log;
    EXPECT_TRUE(updateNoteFile(current.c_str(), "", context));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("current file is the lastest version, no need update"));

    const std::string older = folder.file("older.note");
    iw::test::buildOldNote(notecore::test::threePageNote("IW_FILE_VER_20230014", iw::test::StrokeLayout::Current,
                                                         iw::test::StrokeBlockForm::LengthFirst))
        .file.writeFile(older);
    // The two times differ from each other and lie years in the past, so swapped fields or a time
    // left over from the rewrite would both show.
    const utimbuf times{1000000000, 1100000000};
    ASSERT_EQ(::utime(older.c_str(), &times), 0);
    // Drops the lines of the first call, so the messages matched below come from the upgrade of
    // older.note.
    log.clear();
    EXPECT_TRUE(updateNoteFile(older.c_str(), folder.file("older.bak").c_str(), context));
    struct stat after {};
    ASSERT_EQ(::stat(older.c_str(), &after), 0);  // before any read moves the access time
    EXPECT_EQ(after.st_atime, times.actime);
    EXPECT_EQ(after.st_mtime, times.modtime);
    EXPECT_EQ(readFileVersion(older.c_str()), "IW_FILE_VER_20260016");
    EXPECT_TRUE(verifyFileUseful(older.c_str()));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(HasSubstr("updateFile15 cost time:")));
    // The dispatcher logs the version it finds after the first step, so 20230014 goes to 20230015
    // and from there to 20260016.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("fileVersion:IW_FILE_VER_20230015"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("update to IW_FILE_VER_20260016"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(HasSubstr("updateNoteAndMark16 cost time:")));
    EXPECT_FALSE(std::filesystem::exists(older + ".update"));
}

TEST_F(UpgradeExportsTest, RefusalsLeaveTheFileUntouched) {
    struct Case {
        std::string name;
        std::string version;
        std::string error;
    };
    // 20240001 lies between two known versions and is still refused, so a version must match a
    // known one and not just fall in the range. upper.NOTE carries a version that can be upgraded;
    // the capital letters of its extension are what gets it refused.
    const std::vector<Case> cases = {
        {"v4.note", "IW_FILE_VER_20200004", "not support update."},
        {"newer.note", "IW_FILE_VER_20270017", "current file version is higher than app version"},
        {"norow.note", "IW_FILE_VER_20240001", "not support update."},
        {"upper.NOTE", "IW_FILE_VER_20230015", "src file not note"},
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        const std::string path = writeSound(refusal.name, refusal.version);
        const std::string before = readFileBytes(path);
        // A new capture for each row keeps an earlier row's message from satisfying a later one;
        // "not support update." is expected twice.
        iw::test::LogCapture log;
        EXPECT_FALSE(updateNoteFile(path.c_str(), "", context));
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(refusal.error));
        EXPECT_EQ(readFileBytes(path), before);
    }
}

TEST_F(UpgradeExportsTest, LegacyNoteAndMarkAreConvertedAndCurrent) {
    // Both files are built from this one plan. They differ in name and in the export called, so
    // the type word "mark" read at the end comes from the conversion.
    const iw::test::LegacyNotePlan plan{.pages = {{.pageNumber = 1}}};
    const std::string note = folder.file("legacy.note"), mark = folder.file("legacy.mark");
    iw::test::writeFileBytes(note, iw::test::buildLegacyNote(plan));
    iw::test::writeFileBytes(mark, iw::test::buildLegacyNote(plan));
    EXPECT_TRUE(updateNoteFile(note.c_str(), "", context));
    EXPECT_TRUE(updateMarkFile(mark.c_str(), "", context));
    EXPECT_EQ(readFileVersion(note.c_str()), "IW_FILE_VER_20260016");
    EXPECT_EQ(readFileTypeWord(mark.c_str()), "mark");
}

TEST_F(UpgradeExportsTest, MarkLastStepKeepsTheLandscapeRequest) {
    // 20230015 is one step below the current version, so this runs just the last step through the
    // mark export. The type word must survive the rewrite.
    const std::string mark = writeSound("a.mark", "IW_FILE_VER_20230015", "mark");
    EXPECT_TRUE(updateMarkFile(mark.c_str(), "", context));
    EXPECT_EQ(readFileVersion(mark.c_str()), "IW_FILE_VER_20260016");
    EXPECT_EQ(readFileTypeWord(mark.c_str()), "mark");
}

TEST_F(UpgradeExportsTest, SiblingIsRemovedOrBroughtBackAsTheOnlyCopy) {
    const std::string note = writeSound("a.note", "IW_FILE_VER_20260016");
    // The note is already current, so this shows that a leftover sibling is removed even when no
    // step runs.
    iw::test::writeFileBytes(note + ".update", "leftover");
    EXPECT_TRUE(updateNoteFile(note.c_str(), "", context));
    EXPECT_FALSE(std::filesystem::exists(note + ".update"));

    const std::string copy = readFileBytes(note);
    // Now the sibling is the only copy. The call puts it back under the note's name but still
    // returns false, so a caller has to call again to go on.
    std::filesystem::rename(note, note + ".update");
    EXPECT_FALSE(updateNoteFile(note.c_str(), "", context));
    EXPECT_EQ(readFileBytes(note), copy);
    EXPECT_FALSE(std::filesystem::exists(note + ".update"));
}

// Asks the context's upgrade to stop during the first pause between two steps, as
// stopFileUpdate from another thread would.
class StopInFirstPause final : public notecore::NoteClock {
public:
    // Installs itself for the whole process of upgrading, so the object must outlive the call it
    // is to interrupt; the destructor takes it out again.
    explicit StopInFirstPause(notecore::IwCommon& common) : common_(common) { notecore::setNoteClock(this); }
    ~StopInFirstPause() override { notecore::setNoteClock(nullptr); }
    // Time stands still under this clock: each reading gives the same moment.
    notecore::WallTime now() const override { return notecore::WallTime{}; }
    void sleepFor(std::chrono::milliseconds duration) override {
        // A pause of 10 ms is taken as the one between two steps, and other lengths are ignored.
        // The flag limits the request to the first such pause. Nothing really sleeps.
        if (duration == std::chrono::milliseconds(10) && !stopped_) {
            notecore::requestUpgradeStop(common_);
            stopped_ = true;
        }
    }

private:
    notecore::IwCommon& common_;
    bool stopped_ = false;
};

TEST_F(UpgradeExportsTest, StopBetweenStepsLeavesTheLastFinishedVersionAndASecondCallFinishes) {
    const std::string path = folder.file("old.note");
    iw::test::buildOldNote(notecore::test::threePageNote("IW_FILE_VER_20200001", iw::test::StrokeLayout::Layout0001,
                                                         iw::test::StrokeBlockForm::CountFirst))
        .file.writeFile(path);
    {
        // The block ends the clock's life before the second call, which must run without a new
        // stop request.
        const StopInFirstPause clock(*notecore::lookUpContext(context, "test"));
        iw::test::LogCapture log;
        EXPECT_FALSE(updateNoteFile(path.c_str(), "", context));
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user stop file update at this time"));
    }
    // The stop lands between steps, so the file is a complete note of an intermediate version and
    // not a half-written one.
    EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20200007");
    EXPECT_TRUE(verifyFileUseful(path.c_str()));
    // Success here also shows that the earlier stop request does not linger in the context.
    EXPECT_TRUE(updateNoteFile(path.c_str(), "", context));
    EXPECT_EQ(readFileVersion(path.c_str()), "IW_FILE_VER_20260016");
}

struct BoolPosts {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<bool> values;
};
// The host callback is a plain function pointer with no argument for user data beyond the message,
// so its results go to an object at namespace scope.
BoolPosts boolPosts;

bool recordBool(int64_t, const NotecoreHostMessage* message) {
    const std::lock_guard lock(boolPosts.mutex);
    // Messages of another type wake the waiter but add no value, so its predicate sends it back to
    // waiting.
    if (message->type == NOTECORE_HOST_MESSAGE_BOOL) boolPosts.values.push_back(message->value.asBool);
    boolPosts.arrived.notify_all();
    return true;
}

TEST_F(UpgradeExportsTest, AsyncPostsOneTruthValueWhileTheCallerFreesItsPaths) {
    // The table carries no count; the pair of nulls ends it. Being static, it stays valid after
    // the test returns.
    static const NotecoreHostApiEntry entries[] = {
        {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(&recordBool)},
        {nullptr, nullptr},
    };
    const NotecoreHostApi api{NOTECORE_HOST_API_MAJOR, 0, entries};
    ASSERT_EQ(InitHostApiDL(const_cast<NotecoreHostApi*>(&api)), 0);
    const std::string older = writeSound("older.note", "IW_FILE_VER_20230015");
    // A value left by an earlier run in the same process would end the wait below too soon.
    boolPosts.values.clear();
    {
        std::string source = older, backup = folder.file("older.bak");
        EXPECT_EQ(updateNoteFileAsync(3, source.data(), backup.data(), context), 0);
        // Both buffers are overwritten and then freed at the end of the block. An upgrade that
        // kept the caller's pointers would look for a path of x characters and fail to reach the
        // file.
        std::memset(source.data(), 'x', source.size());
        std::memset(backup.data(), 'x', backup.size());
    }
    std::unique_lock lock(boolPosts.mutex);
    // The predicate covers a post that arrives before the wait begins as well as a spurious
    // wake-up. The values are then compared with the lock still held.
    boolPosts.arrived.wait(lock, [] { return !boolPosts.values.empty(); });
    EXPECT_THAT(boolPosts.values, ElementsAre(true));
    lock.unlock();
    EXPECT_EQ(readFileVersion(older.c_str()), "IW_FILE_VER_20260016");
}

}  // namespace
