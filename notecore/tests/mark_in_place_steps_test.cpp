// The two mark steps that rewrite only the header in place: 20210010 to 20220011 and 20220013
// to 20230014.

#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark14.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"
#include "upgrade_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using test::StrokeBlockForm;
using test::StrokeLayout;
using testing::Contains;

// Lets the same tests run both steps: run hides their different parameters, and
// seekAndCloseFailure holds the code in which they differ.
struct InPlaceCase {
    std::string name;
    std::string source, target;
    std::function<int(const std::string& path, const std::string& bakPath)> run;
    int seekAndCloseFailure;  // a failed seek, then a failed close
    // GoogleTest finds this by argument lookup and prints the step's name for a parameter.
    friend void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }
};

// In this step a failed close replaces the seek's code: 38 becomes 25.
const InPlaceCase kMark8{"updateFileForMark8", "IW_FILE_VER_20210010", "IW_FILE_VER_20220011",
                         [](const std::string& path, const std::string& bakPath) {
                             IwDataFile dataFile;
                             IwCommon common;
                             return updateFileForMark8(dataFile, common, path, bakPath);
                         },
                         25};
// Here the seek's 38 stands even when the close fails as well.
const InPlaceCase kMark14{"updateMark14", "IW_FILE_VER_20220013", "IW_FILE_VER_20230014",
                          [](const std::string& path, const std::string& bakPath) {
                              IwDataFile dataFile;
                              return updateMark14(dataFile, path, bakPath);
                          },
                          38};

// Opens a read-write socket in place of the mark when it is opened "rb+", so the seek to the
// header fails as it does on a file that cannot be positioned; its close fails too when asked.
class UnseekableMark {
public:
    // Both hooks capture this object, so the seam's calls must be put back before they could run
    // after its lifetime; the test does so at the end of each round.
    UnseekableMark(test::SystemCallSeam& seam, bool closeFails) {
        seam.calls().fopen = [this](const char* path, const char* mode) -> std::FILE* {
            // Other modes open the real file, so checks that read the mark beforehand still see
            // its true contents.
            if (std::strcmp(mode, "rb+") != 0) return std::fopen(path, mode);
            // A socket has no file position, so fseek on it fails with ESPIPE, which is errno 29
            // on Linux.
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_) != 0) return nullptr;
            return ::fdopen(sockets_[0], "r+");
        };
        seam.calls().fclose = [this, closeFails](std::FILE* stream) {
            // The descriptor has to be read before fclose, after which the stream may not be used.
            // Until a socket is opened sockets_[0] is -1 and matches no open stream.
            const bool socket = ::fileno(stream) == sockets_[0];
            // The stream is really closed even when a failure is about to be reported, so the
            // descriptor does not leak.
            const int result = std::fclose(stream);
            if (!socket || !closeFails) return result;
            errno = EIO;
            return EOF;
        };
    }
    ~UnseekableMark() {
        // Just the far end is closed here; sockets_[0] belongs to the stream made by fdopen and
        // goes with its fclose.
        if (sockets_[1] >= 0) ::close(sockets_[1]);
    }
    UnseekableMark(const UnseekableMark&) = delete;
    UnseekableMark& operator=(const UnseekableMark&) = delete;

private:
    int sockets_[2] = {-1, -1};
};

class MarkInPlaceStep : public testing::TestWithParam<InPlaceCase> {
protected:
    void SetUp() override {
        auto plan = test::threePageMark(GetParam().source, StrokeLayout::Layout016, StrokeBlockForm::LengthFirst);
        buildOldNote(plan).file.writeFile(mark);
        before = readFileBytes(mark);
    }

    // Must stay ahead of mark and backup, whose initializers use it: members are initialized in
    // the order of their declaration.
    TempFolder folder;
    const std::string mark = folder.file("page.mark");
    const std::string backup = folder.file("backup/page.mark");
    std::string before;
};

TEST_P(MarkInPlaceStep, OnlyTheVersionChanges) {
    LogCapture log;
    ASSERT_EQ(GetParam().run(mark, backup), 0);

    const std::string after = readFileBytes(mark);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 4), "mark");
    EXPECT_EQ(after.substr(4, 20), GetParam().target);
    // The header begins with 4 bytes of file kind and 20 of version, "IW_FILE_VER_" plus eight
    // digits. Everything from byte 24 on must be identical.
    EXPECT_EQ(after.substr(24), before.substr(24));
    EXPECT_TRUE(verifyFileUsefulWithVersion(mark.c_str(), GetParam().target));
    EXPECT_FALSE(std::filesystem::exists(mark + ".update"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(GetParam().name + " Begin"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(GetParam().name + " End"));
}

TEST_P(MarkInPlaceStep, AMarkOfAnotherVersionIsRefused) {
    const InPlaceCase& c = GetParam();
    // The mark is replaced by one already at the step's target version, so this also shows that
    // running a step twice is refused with 35 and does no harm to the file.
    buildOldNote(test::threePageMark(c.target, StrokeLayout::Layout016, StrokeBlockForm::LengthFirst))
        .file.writeFile(mark);
    const std::string other = readFileBytes(mark);
    LogCapture log;
    EXPECT_EQ(c.run(mark, backup), 35);
    EXPECT_EQ(readFileBytes(mark), other);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("updateFileCheck error"));
}

TEST_P(MarkInPlaceStep, OpenFailureLeavesTheMarkUnchanged) {
    test::SystemCallSeam seam;
    seam.calls().fopen = [](const char* path, const char* mode) -> std::FILE* {
        if (std::strcmp(mode, "rb+") != 0) return std::fopen(path, mode);
        errno = EACCES;
        return nullptr;
    };
    LogCapture log;
    EXPECT_EQ(GetParam().run(mark, backup), 1);
    // The real calls are put back before the mark is read again.
    seam.calls() = realSystemCalls();
    EXPECT_EQ(readFileBytes(mark), before);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("open file failed.errno:13,errmsg:Permission denied"));
}

TEST_P(MarkInPlaceStep, FailedSeekGives38AndTheCloseRuleOfTheStep) {
    // With a working close both steps return 38. With a failing one the first step returns 25 and
    // the second stays at 38.
    for (const bool closeFails : {false, true}) {
        test::SystemCallSeam seam;
        UnseekableMark unseekable(seam, closeFails);
        LogCapture log;
        EXPECT_EQ(GetParam().run(mark, backup), closeFails ? GetParam().seekAndCloseFailure : 38)
            << "close fails " << closeFails;
        seam.calls() = realSystemCalls();
        EXPECT_EQ(readFileBytes(mark), before);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(testing::StartsWith("fseek failed-----errno:29errmsg:")));
        if (closeFails) {
            EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("fclose error"));
        }
    }
}

// The step names become the test name suffixes, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, MarkInPlaceStep, testing::Values(kMark8, kMark14),
                         [](const testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace notecore
