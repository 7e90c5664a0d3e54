// Style pictures appended to an open note: built-in styles only by a checked name inside the
// styles folder, user styles only from regular files; either becomes one data block.

#include "IwProcess/IwFileProcess/IwFileOperation/style_data_writer.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::readFileBytes;
using iw::test::writeFileBytes;
using testing::Contains;

// Each test gets its own temporary folder with an empty styles folder in it and an output file
// holding the four bytes "note", which stand for earlier content that an append must leave alone.
class StyleDataWriter : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(styles);
        setStyleFolder(styles.string());
        writeFileBytes(output, "note");
    }
    // The style folder is set for the whole process, so it has to be put back; otherwise later
    // tests would look for styles in this test's folder.
    void TearDown() override { setStyleFolder("/vendor/etc/notestyle/"); }

    // Opens the output for update and moves to its end first, since "rb+" starts at offset 0 and a
    // write there would replace "note". The stream must still be held exactly when the write
    // succeeded.
    bool append(const std::string& name, const std::string& userPath = "") {
        IwStream file = iwfopen(output.c_str(), "rb+");
        std::fseek(file.get(), 0, SEEK_END);
        const bool done = writeStyleDataToFile(file, name, userPath, "");
        EXPECT_EQ(bool(file), done);
        iwfclose(file, kCloseOnly);
        return done;
    }

    iw::test::TempFolder folder;
    // Both paths are built from folder, so folder has to stay declared before them.
    std::filesystem::path styles = folder.path() / "styles";
    std::string output = folder.file("out.note");
};

TEST_F(StyleDataWriter, ABuiltInStyleIsCopiedAsItsDataBlock) {
    // A built-in style file already begins with its length word, so it is copied as it is: 4 + 4 +
    // 3 = 11 bytes of output.
    writeFileBytes(styles / "style_lines", int32Bytes(3) + "abc");
    ASSERT_TRUE(append("style_lines"));
    EXPECT_EQ(readFileBytes(output), "note" + int32Bytes(3) + "abc");
}

TEST_F(StyleDataWriter, NamesAndLengthsFromTheNoteAreChecked) {
    // The length word promises 40 bytes where only 3 follow.
    writeFileBytes(styles / "style_long", int32Bytes(40) + "abc");
    writeFileBytes(folder.path() / "style_outside", int32Bytes(3) + "abc");
    // The link has an acceptable name inside the styles folder, but its target lies outside.
    std::filesystem::create_symlink(folder.path() / "style_outside", styles / "style_link");
    int opens = 0;
    {
        // The block ends the seam before the style_long case, which then runs on the real calls
        // and is not counted.
        test::SystemCallSeam seam;
        seam.calls().fopen = [&opens](const char* path, const char* mode) {
            ++opens;
            return std::fopen(path, mode);
        };
        for (const char* name : {"style_../../etc/passwd", "style_..", "other", "style_a/b", "style_link"})
            EXPECT_FALSE(append(name)) << name;
    }
    // Five names give one fopen each for the output, so a sixth would mean that a refused name had
    // reached a style file.
    EXPECT_EQ(opens, 5);  // the output only
    EXPECT_FALSE(append("style_long"));
    EXPECT_EQ(readFileBytes(output), "note");
}

TEST_F(StyleDataWriter, AUserStyleIsCopiedAsADataBlockOfItsFile) {
    const std::string user = folder.file("user.png");
    writeFileBytes(user, "picture bytes");
    ASSERT_TRUE(append("user_mine", user));
    // A user picture carries no length word, so the writer puts its file size, 13, in front.
    EXPECT_EQ(readFileBytes(output), "note" + int32Bytes(13) + "picture bytes");
    iw::test::LogCapture log;
    EXPECT_FALSE(append("user_mine", folder.file("missing.png")));
    // A folder exists but is no regular file, so it is refused too.
    EXPECT_FALSE(append("user_mine", styles.string()));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("user style file not found"));
}

}  // namespace
}  // namespace notecore
