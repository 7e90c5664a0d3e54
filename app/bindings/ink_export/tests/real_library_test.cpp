// The binding over the built library, each case on a thread of its own (its own instance).

#include "ink_export_binding/ink_export.h"
#include "note_fixture/temp_folder.h"
#include "test_support/binding_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ink_export::test {
namespace {

using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;
using testing::HasSubstr;

// Gives the library a configuration folder with a file for en_US only, so any other language has
// none, and one stroke of two points to export.
class RealLibraryTest : public LibraryFolderTest {
protected:
    RealLibraryTest() : LibraryFolderTest(QString::fromUtf8(INK_EXPORT_LIBRARY_FOLDER)) {
        std::filesystem::create_directories(folder_.path() / "res/conf");
        std::ofstream(folder_.path() / "res/conf/en_US.conf") << "stand-in";
        points_[0] = PointerEvent{10, 10, 0, -1};
        points_[1] = PointerEvent{20, 20, 2, -1};
        // The trail only points at points_, so the two are members together and live through every
        // export of the test.
        trail_.events = points_;
        trail_.eventCount = 2;
    }
    QString path(const char* name) const { return QString::fromStdString(folder_.file(name)); }
    // exportTxt after myscriptInit on the resource folder, the console kept quiet.
    QString recognised(const QString& language, const QString& packagePath) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        iw::ink_export::myscriptInit(path("res/conf"), path(""), packagePath, language, 1, 1);
        const QString text = iw::ink_export::exportTxt(GetTrailsList{&trail_, 1});
        testing::internal::GetCapturedStdout();
        // The library's reason for a failed set-up is looked for on stderr, so that text is kept
        // for the test to check.
        errors_ = testing::internal::GetCapturedStderr();
        return text;
    }

    iw::test::TempFolder folder_;
    PointerEvent points_[2];
    TrailInfo trail_{};
    std::string errors_;
};

// Run under the leak checker, the repeated exports also show every text is released.
TEST_F(RealLibraryTest, ExportsTheEnginesTextForTheStrokes) {
    onFreshThread([&] {
        EXPECT_THAT(recognised("en_US", path("package.iink")).toStdString(), HasSubstr("\"label\":\"en_US:1\""));
        // One set-up serves all 200 exports, since the instance stays with the thread.
        for (int i = 0; i < 200; ++i) ASSERT_FALSE(iw::ink_export::exportTxt(GetTrailsList{&trail_, 1}).isEmpty());
    });
}

TEST_F(RealLibraryTest, FailedSetUpsGiveAnEmptyTextAndSayWhy) {
    onFreshThread([&] {
        // Neither call throws when the set-up fails; the caller sees an empty text.
        EXPECT_EQ(recognised("fr_FR", path("package.iink")), "");
        EXPECT_THAT(errors_, HasSubstr("no resources for fr_FR"));
    });
    // A plain file stands where the package path needs a folder, so no package can be made at
    // "file/package.iink".
    std::ofstream(folder_.path() / "file") << "a file, not a folder";
    // A second thread is needed because the first already has its engine; there the call would
    // take the change-of-language path or do nothing, not a first set-up.
    onFreshThread([&] {
        EXPECT_EQ(recognised("en_US", path("file/package.iink")), "");
        EXPECT_THAT(errors_, HasSubstr("no package"));
    });
}

}  // namespace
}  // namespace ink_export::test
