// The binding's per-thread instance and language against the recording stand-in library.

#include "ink_export_binding/ink_export.h"
#include "ink_export_binding/ink_export_bindings.h"
#include "native_library/native_library.h"
#include "note_fixture/temp_folder.h"
#include "stub/ink_export_stub.h"
#include "test_support/binding_test_support.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace ink_export::test {
namespace {

using iw::test::errorOf;
using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;
using testing::HasSubstr;

// Opens the stub library alongside the binding to read what the binding's calls left in it. Tests
// run their calls on a fresh thread, so each begins without an instance.
class StubLibraryTest : public LibraryFolderTest {
protected:
    StubLibraryTest() : LibraryFolderTest(QString::fromUtf8(INK_EXPORT_STUB_FOLDER)) {}
    void SetUp() override {
        LibraryFolderTest::SetUp();
        const QString path = QDir(folder_).filePath(iw::ink_export::InkExportBindings::kLibraryName);
        // dlopen on a file that is already loaded gives the same object again, so this handle and
        // the binding's share one record.
        handle_ = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        auto stateOf = reinterpret_cast<InkExportStubStateFunction>(dlsym(handle_, "ink_export_stub_state"));
        ASSERT_NE(stateOf, nullptr);
        // The record is a static of the library and survives for as long as the library stays
        // loaded, so it is cleared for each test.
        state_ = stateOf();
        *state_ = InkExportStubState{};
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, so the handle may still be null.
        if (handle_) dlclose(handle_);
        LibraryFolderTest::TearDown();
    }
    // Returns the calls noted since the last take. Ending the string at its first character makes
    // the stub append from the start again; textsOut is left alone.
    std::string takeCalls() {
        std::string calls = state_->calls;
        state_->calls[0] = '\0';
        return calls;
    }

    void* handle_ = nullptr;
    InkExportStubState* state_ = nullptr;
};

TEST_F(StubLibraryTest, TheFirstInitMakesTheInstanceAndAnotherLanguageResetsIt) {
    onFreshThread([&] {
        testing::internal::CaptureStdout();
        iw::ink_export::myscriptInit("/c/conf", "/t", "/p", "en_US", 0.1, 0.1);
        EXPECT_EQ(takeCalls(), "myscriptInit createEditor ");
        // The scales differ but the language does not, so no export is called.
        iw::ink_export::myscriptInit("/c/conf", "/t", "/p", "en_US", 0.2, 0.3);
        EXPECT_EQ(takeCalls(), "");
        iw::ink_export::myscriptInit("/c/conf", "/t", "/p2", "de_DE", 0.2, 0.3);
        // The existing instance is reused: myscriptInit does not appear a second time.
        EXPECT_EQ(takeCalls(), "setLang createPackage createEditor ");
        const std::string out = testing::internal::GetCapturedStdout();
        // The line is printed before the language is recorded, so the first call shows nothing
        // after "_lang:" and the change to de_DE shows en_US.
        EXPECT_THAT(out, HasSubstr("ffi exportTxt myscriptInit lang:en_US, _lang:\n"));
        EXPECT_THAT(out, HasSubstr("ffi exportTxt myscriptInit scaleX:0.2, scaleY:0.3\n"));
        EXPECT_THAT(out, HasSubstr("ffi exportTxt myscriptInit confiDir:/c/conf tmpDir:/t packagePath:/p\n"));
        EXPECT_THAT(out, HasSubstr("ffi exportTxt myscriptInit lang:de_DE, _lang:en_US\n"));
        EXPECT_THAT(out, HasSubstr("myscriptInit change lang:de_DE\n"));
    });
}

TEST_F(StubLibraryTest, ExportBeforeInitIsEmptyAndEveryTextIsReleased) {
    onFreshThread([&] {
        EXPECT_EQ(iw::ink_export::exportTxt(GetTrailsList{nullptr, 0}), "");
        // The stub notes each exportTxt, so an empty record proves the binding returned before
        // reaching it.
        EXPECT_EQ(takeCalls(), "");
        testing::internal::CaptureStdout();
        iw::ink_export::myscriptInit("/c/conf", "/t", "/p", "en_US", 1, 1);
        testing::internal::GetCapturedStdout();
        // The stub reads only the count, so a null trail pointer will do; count 3 comes back as
        // "jiix:3".
        for (int i = 0; i < 200; ++i) EXPECT_EQ(iw::ink_export::exportTxt(GetTrailsList{nullptr, 3}), "jiix:3");
        // Each export adds one and each release takes one off, so 200 balanced pairs end at 0.
        EXPECT_EQ(state_->textsOut, 0);
    });
}

// Uses no fixture, because it needs a library folder that starts out empty.
TEST(InkExportLibraryFolder, AMissingLibraryFailsNamingTheFileUntilItIsThere) {
    iw::test::TempFolder folder;
    const QString folderPath = QString::fromStdString(folder.path().string());
    iw::setNativeLibraryFolder(folderPath);
    onFreshThread([&] {
        // No myscriptInit is needed to get the error, since exportTxt opens the library before it
        // looks for an instance.
        const std::string error = errorOf<iw::NativeLibraryError>(
            [] { iw::ink_export::exportTxt(GetTrailsList{nullptr, 0}); });
        EXPECT_THAT(error, HasSubstr("libink_export.so"));
        // The copy happens inside the same thread, so the next call goes to the same engine object
        // and shows that its failed open was not final.
        ASSERT_TRUE(QFile::copy(QDir(QString::fromUtf8(INK_EXPORT_STUB_FOLDER)).filePath("libink_export.so"),
                                QDir(folderPath).filePath("libink_export.so")));
        EXPECT_EQ(iw::ink_export::exportTxt(GetTrailsList{nullptr, 0}), "");
    });
    // Takes the setting back, so later tests are not sent to this test's folder.
    iw::setNativeLibraryFolder({});
}

}  // namespace
}  // namespace ink_export::test
