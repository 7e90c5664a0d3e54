// The binding's conversions and status checks against the recording stand-in library.

#include "epub_engine_binding/epub_engine.h"
#include "epub_engine_binding/epub_engine_bindings.h"
#include "stub/epub_engine_stub.h"
#include "test_support/binding_test_support.h"
#include "test_support/run_task.h"

#include <QDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <vector>

namespace epub_engine::test {
namespace {

using iw::EpubEngineBindings;
using iw::test::errorOf;
using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;
using testing::HasSubstr;

class StubLibraryTest : public LibraryFolderTest {
protected:
    StubLibraryTest() : LibraryFolderTest(QString::fromUtf8(EPUB_ENGINE_STUB_FOLDER)) {}
    void SetUp() override {
        LibraryFolderTest::SetUp();
        const QString path = QDir(folder_).filePath(EpubEngineBindings::kLibraryName);
        handle_ = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        auto stateOf = reinterpret_cast<EpubEngineStubStateFunction>(dlsym(handle_, "epub_engine_stub_state"));
        ASSERT_NE(stateOf, nullptr);
        state_ = stateOf();
        *state_ = EpubEngineStubState{};
    }
    void TearDown() override {
        if (handle_) dlclose(handle_);
        LibraryFolderTest::TearDown();
    }

    void* handle_ = nullptr;
    EpubEngineStubState* state_ = nullptr;
};

TEST_F(StubLibraryTest, RgbSamplesBecomeOpaquePixels) {
    onFreshThread([&] {
        const QImage image = iw::test::runTask(epub_engine::getPagePixmap(epub_engine::newEpubInst(), 4));
        ASSERT_EQ(image.size(), QSize(2, 1));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
        EXPECT_EQ(image.pixel(1, 0), qRgba(40, 50, 60, 255));
        EXPECT_EQ(state_->renderedPage, 4);
    });
}

TEST_F(StubLibraryTest, ANullLinkListEndsTheWalkAndUrisPassUnchanged) {
    onFreshThread([&] {
        EpubInst* ctx = epub_engine::newEpubInst();
        int walked = 0;
        for (LinkView link(epub_engine::getLinks(ctx, epub_engine::getPage(ctx, 0))); !link.isNull(); link = link.next())
            ++walked;
        EXPECT_EQ(walked, 0);
        const char* uri = "OEBPS/chapter3.xhtml";
        EXPECT_EQ(epub_engine::getLinkDest(ctx, uri).chapter(), 2);
        EXPECT_EQ(state_->linkDestUri, uri);
    });
}

// A failed measure or render reads as neither 0 x 0 nor an empty image: each is an
// EpubEngineError, the render's naming the page.
TEST_F(StubLibraryTest, FailedStatusesThrowTypedErrors) {
    onFreshThread([&] {
        EpubInst* ctx = epub_engine::newEpubInst();
        EXPECT_EQ(epub_engine::getOriginalWH(ctx).width, 468);
        state_->failing = 1;
        errorOf<EpubEngineError>([&] { epub_engine::getOriginalWH(ctx); });
        EXPECT_THAT(errorOf<EpubEngineError>([&] { iw::test::runTask(epub_engine::getPagePixmap(ctx, 6)); }),
                    HasSubstr("page 6"));
    });
}

}  // namespace
}  // namespace epub_engine::test
