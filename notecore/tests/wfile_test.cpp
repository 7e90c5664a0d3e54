// The UTF-8 file adapter and the folder-chain helpers.

#include "adapter/system_calls.h"
#include "adapter/utf8_to_wide.h"
#include "adapter/wfile.h"
#include "adapter/wfile_dirs.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using test::SystemCallSeam;
using testing::Contains;
using testing::ElementsAre;

// Checks the file adapter on real files in temporary folders, then the helpers that create folder
// chains, then the conversion from UTF-8 to UTF-16. contentOf reads a file back without going
// through the adapter. The folder tests replace mkdir through SystemCallSeam to record or fail it,
// and compare captured log lines to tell one refusal from another. The conversion is driven by a
// table of rows.
std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Wfile, WorksOnANonAsciiPath) {
    TempFolder folder;
    const std::string path = folder.file("Ünïcode 笔记.note");
    const std::string other = folder.file("другой 笔记.note");
    // The rename target already exists with other content, so the rename below has to replace it.
    std::ofstream(other) << "old";

    std::FILE* stream = wfileOpen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("seven b", stream);
    std::fclose(stream);
    EXPECT_EQ(wfileAccess(path.c_str(), 0), 0);

    WFileStat status;
    ASSERT_EQ(wfileStat(path.c_str(), &status), 0);
    EXPECT_EQ(status.size, 7);

    // Two different values, so access and modification time cannot be swapped unnoticed. They are
    // checked before contentOf reads the file, which could move the access time.
    const WFileTimes times{.accessTime = 1700000000, .modificationTime = 1600000000};
    ASSERT_EQ(wfileUtime(path.c_str(), &times), 0);
    ASSERT_EQ(wfileStat(path.c_str(), &status), 0);
    EXPECT_EQ(status.modificationTime, 1600000000);
    EXPECT_EQ(status.accessTime, 1700000000);

    ASSERT_EQ(wfileRename(path.c_str(), other.c_str()), 0) << "an existing destination is replaced";
    EXPECT_EQ(contentOf(other), "seven b");
    EXPECT_NE(wfileAccess(path.c_str(), 0), 0);

    EXPECT_EQ(wfileRemove(other.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST(Wfile, RefusesMissingArguments) {
    TempFolder folder;
    const std::string path = folder.file("f");
    // Null and empty arguments give the call's ordinary failure value, a null stream or -1, and
    // neither open leaves a file behind.
    EXPECT_EQ(wfileOpen(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(wfileOpen(nullptr, "wb"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing created";
    EXPECT_EQ(wfileAccess("", 0), -1);
    EXPECT_EQ(wfileMkdir(nullptr), -1);
    EXPECT_EQ(wfileRemove(""), -1);
    EXPECT_EQ(wfileRename(path.c_str(), ""), -1);
    EXPECT_EQ(wfileOpenFd(nullptr, 0), -1);
    EXPECT_EQ(wfileStat(path.c_str(), nullptr), -1);
    EXPECT_EQ(wfileUtime(path.c_str(), nullptr), -1);
}

TEST(Wfile, StatOfTwoGigabytesOverflows) {
    TempFolder folder;
    const std::string path = folder.file("big");
    std::ofstream(path).close();
    // 1 << 31 is 2147483648, one more than a signed 32-bit integer can hold. Resizing gives the
    // file that length without writing the bytes out.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 31);
    WFileStat status;
    // Cleared first, so the EOVERFLOW checked below was set by this call.
    errno = 0;
    EXPECT_EQ(wfileStat(path.c_str(), &status), -1);
    EXPECT_EQ(errno, EOVERFLOW);
}

TEST(CreateDirPath, CreatesOnlyTheMissingFolders) {
    TempFolder folder;
    SystemCallSeam seam;
    std::vector<std::string> made;
    // Records the path and passes it on to the real mkdir, so the folders do appear on disk.
    seam.calls().mkdir = [&made](const char* path, mode_t mode) {
        made.emplace_back(path);
        return ::mkdir(path, mode);
    };
    const std::string root = folder.path().string();

    EXPECT_TRUE(createDirPath((root + "/a/b/").c_str()));
    // The root exists already and is not in the list. Parents come before children, and each path
    // keeps its final slash.
    EXPECT_THAT(made, ElementsAre(root + "/a/", root + "/a/b/"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b"));
}

TEST(CreateDirPath, RefusesPathsWithoutFinalSlashOrTooLong) {
    TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(createDirPath((folder.path().string() + "/a/b").c_str()));
    // Two slashes and 4095 letters make 4097 characters. The path ends with a slash, so its length
    // is what gets it refused.
    EXPECT_FALSE(createDirPath(("/" + std::string(4095, 'd') + "/").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAre("pathStr format error. not end with /", "pathStr length belong to MAX_PATH_LEN"));
}

TEST(CreateDirPath, ReportsAFolderThatCannotBeMade) {
    TempFolder folder;
    SystemCallSeam seam;
    // A faked failure does not depend on the rights of the user who runs the tests.
    seam.calls().mkdir = [](const char*, mode_t) {
        errno = EACCES;
        return -1;
    };
    LogCapture log;
    EXPECT_FALSE(createDirPath((folder.path().string() + "/a/").c_str()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("create path failed. ret:-1"));
}

TEST(MkMutiDir, CreatesTheFolderOfAFilePath) {
    TempFolder folder;
    LogCapture log;
    const std::string root = folder.path().string();

    // The part after the last separator is taken as a file name and no folder is made for it.
    EXPECT_TRUE(mkMutiDir((root + "/x/y/name.note").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/x/y"));
    EXPECT_TRUE(mkMutiDir((root + "/p\\q\\name.note").c_str())) << "backslashes separate folders too";
    EXPECT_TRUE(std::filesystem::is_directory(root + "/p/q"));
    // The line's beginning is left open; what counts is that the logged folder ends with a slash,
    // as createDirPath demands.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains(testing::EndsWith(") sDirPath:" + root + "/x/y/")));
}

TEST(MkMutiDir, RefusesAPathWithoutFolder) {
    LogCapture log;
    EXPECT_FALSE(mkMutiDir("name.note"));
    EXPECT_FALSE(mkMutiDir(""));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAre("sFilePath has no directory separator", "sFilePath empty"));
}

// The name also becomes the end of the test's name, so it must consist of letters and digits.
struct WideRow {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Failure output shows the row's name in place of bytes that may not be valid UTF-8.
void PrintTo(const WideRow& row, std::ostream* out) { *out << row.name; }

class Utf8ToWide : public testing::TestWithParam<WideRow> {};

TEST_P(Utf8ToWide, ConvertsWithReplacementCharacters) { EXPECT_EQ(utf8ToWide(GetParam().utf8), GetParam().utf16); }

// A cut-off but well-begun sequence gives one U+FFFD: E4 B8 before z becomes U+FFFD and z, and the
// z is kept. Where the second byte cannot follow the first, each byte is replaced by itself, so ED
// A0 80 gives three and F4 90 80 80 gives four. A code point beyond U+FFFF becomes a surrogate
// pair.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8ToWide,
    testing::Values(WideRow{"Empty", "", u""}, WideRow{"Mixed", "aü笔", u"aü笔"},
                    WideRow{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    WideRow{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                    WideRow{"TruncatedAtTheEnd", "a\xE4\xB8", u"a\uFFFD"},
                    WideRow{"TruncatedBeforeAscii", "\xE4\xB8z", u"\uFFFDz"},
                    WideRow{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    WideRow{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    WideRow{"PastTheLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cast gives the null the type of a C string; it converts like empty text.
TEST(Utf8ToWideNull, IsEmpty) { EXPECT_EQ(utf8ToWide(static_cast<const char*>(nullptr)), u""); }

}  // namespace
}  // namespace notecore
