// The binding's conversions and status checks against the recording stand-in library.

#include "pdf_engine_binding/pdf_engine.h"
#include "pdf_engine_binding/pdf_engine_bindings.h"
#include "stub/pdf_engine_stub.h"
#include "test_support/binding_test_support.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <QDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <dlfcn.h>

namespace pdf_engine::test {
namespace {

using iw::test::errorOf;
using iw::test::LibraryFolderTest;
using iw::test::onFreshThread;

using iw::PdfEngineBindings;
using testing::HasSubstr;
using testing::Not;

// The fixture opens the stub itself, beside the binding, to reach the state in which the stub
// records its arguments and reads its failure switch. Tests set or read that state around calls
// through the binding, which run on a fresh thread.
class StubLibraryTest : public LibraryFolderTest {
protected:
    StubLibraryTest() : LibraryFolderTest(QString::fromUtf8(PDF_ENGINE_STUB_FOLDER)) {}
    void SetUp() override {
        LibraryFolderTest::SetUp();
        const QString path = QDir(folder_).filePath(PdfEngineBindings::kLibraryName);
        // The loader hands out one mapping per file, so this handle and the binding's refer to the
        // same stub, and state_ is the object the binding's calls write to. RTLD_LOCAL keeps the
        // stub's symbols from resolving names for other libraries.
        handle_ = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp keeps the test body from running with a null state_.
        ASSERT_NE(handle_, nullptr) << dlerror();
        auto stateOf = reinterpret_cast<PdfEngineStubStateFunction>(dlsym(handle_, "pdf_engine_stub_state"));
        ASSERT_NE(stateOf, nullptr);
        // The state is a static of the stub and can outlive a test while the library stays mapped,
        // so it is zeroed for each one.
        state_ = stateOf();
        *state_ = PdfEngineStubState{};
    }
    void TearDown() override {
        // The handle is null when dlopen failed. After the close state_ must not be used any more.
        if (handle_) dlclose(handle_);
        LibraryFolderTest::TearDown();
    }

    void* handle_ = nullptr;
    // Points into the loaded stub and is not owned here; handle_ keeps it valid.
    PdfEngineStubState* state_ = nullptr;
};

TEST_F(StubLibraryTest, RgbPixelsBecomeOpaquePixels) {
    onFreshThread([&] {
        const QImage image = iw::test::runTask(pdf_engine::getPagePixmap(pdf_engine::newPdfInst(), 0, 1.0));
        ASSERT_EQ(image.size(), QSize(2, 2));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // The stub fills byte i with 10 * (i + 1), so the second pixel takes bytes 3 to 5: 40, 50,
        // 60.
        const std::vector<QRgb> expected{qRgba(10, 20, 30, 255), qRgba(40, 50, 60, 255), qRgba(70, 80, 90, 255),
                                         qRgba(100, 110, 120, 255)};
        std::vector<QRgb> actual;
        // Row by row, the order in which the stub's bytes lie.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) actual.push_back(image.pixel(x, y));
        EXPECT_EQ(actual, expected);
        // The library's buffer was given back exactly once.
        EXPECT_EQ(state_->freedPixmaps, 1);
    });
}

TEST_F(StubLibraryTest, LinkWithoutATargetFormatsAFitDestination) {
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        // The word "none" and a null string both stand for a link without a target of its own.
        for (const QString& none : {QStringLiteral("none"), QString()}) {
            SCOPED_TRACE(none.toStdString());
            // The counter would otherwise carry over from the previous pass.
            state_->formatCalls = 0;
            EXPECT_TRUE(pdf_engine::generatePdfLink(ctx, 1, QRectF(QPointF(10, 20), QPointF(110, 60)), 4, none));
            EXPECT_EQ(state_->formatCalls, 1);
            const fz_link_dest& dest = state_->formattedDest;
            EXPECT_EQ(dest.loc.chapter, 0);
            EXPECT_EQ(dest.loc.page, 4);
            EXPECT_EQ(dest.type, 0);
            // The unused coordinates are NaN. They are compared by bit pattern because NaN equals
            // nothing, itself included.
            for (const float value : {dest.x, dest.y, dest.w, dest.h, dest.zoom})
                EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0xFFC00000u);
            // The stub formats the zero-based page 4 as 5, so this text shows that the formatted
            // URI is the one handed to createLink.
            EXPECT_STREQ(state_->createdUri, "#page=5&view=Fit");
            EXPECT_EQ(state_->createdPage, 1);
            EXPECT_FLOAT_EQ(state_->createdRect.x0, 10);
            EXPECT_FLOAT_EQ(state_->createdRect.y0, 20);
            // The right edge, not the width: the rectangle runs from 10 to 110 and is 100 wide.
            EXPECT_FLOAT_EQ(state_->createdRect.x1, 110);
            EXPECT_FLOAT_EQ(state_->createdRect.y1, 60);
        }
        // With a target given, the URI goes to createLink unchanged and formatLinkURI is not
        // called.
        state_->formatCalls = 0;
        EXPECT_TRUE(pdf_engine::generatePdfLink(ctx, 0, QRectF(0, 0, 1, 1), 4, QStringLiteral("https://example.com/x")));
        EXPECT_EQ(state_->formatCalls, 0);
        EXPECT_STREQ(state_->createdUri, "https://example.com/x");
    });
}

TEST_F(StubLibraryTest, HighlightOffersRoomForAThousandQuads) {
    onFreshThread([&] {
        std::vector<fz_quad> quads(kMaxHighlightQuads);
        // Starts at -1, so the 0 below proves that the library's count came back.
        int count = -1;
        pdf_engine::highlightInPage(pdf_engine::newPdfInst(), nullptr, quads.data(), &count, 0, 0, 10, 10);
        EXPECT_EQ(state_->highlightMaxQuads, 1000);
        EXPECT_EQ(count, 0);
    });
}

TEST_F(StubLibraryTest, CloneLogsPathsAndPagesButNeverThePassword) {
    iw::test::LogTail log;
    onFreshThread([&] {
        EXPECT_TRUE(pdf_engine::pdfCloneWithPages(QStringLiteral("/out/d.pdf"), QStringLiteral("/in/s.pdf"), QStringLiteral("1,3"),
                                      QStringLiteral("Hunter2-secret")));
    });
    const QStringList lines = log.matching(QStringLiteral("pdfCloneWithPages() called with:"));
    // Fatal, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_THAT(lines[0].toStdString(),
                HasSubstr("dstPath = [/out/d.pdf], srcPath = [/in/s.pdf], pages = [1,3]"));
    // Searches the log for the password itself, so a line other than the one above would be caught
    // too.
    EXPECT_TRUE(log.matching(QStringLiteral("Hunter2-secret")).isEmpty());
}

// Statuses the caller would otherwise read as answers: -1 of needsPassword, 1 of
// getOriginalWH, getPagePixmap and save, each a PdfEngineError; the image's names the page.
TEST_F(StubLibraryTest, FailedStatusesThrowTypedErrors) {
    onFreshThread([&] {
        MuPdfInst* ctx = pdf_engine::newPdfInst();
        // The passing round comes first with the same instance and calls, so the errors of the
        // second round can come from the status alone.
        for (const int failing : {0, 1}) {
            SCOPED_TRACE(failing);
            state_->failing = failing;
            if (!failing) {
                EXPECT_FALSE(pdf_engine::needsPassword(ctx));
                EXPECT_DOUBLE_EQ(pdf_engine::getOriginalWH(ctx, 0).width, 612);
                EXPECT_NO_THROW(pdf_engine::save(ctx, QStringLiteral("/out/saved.pdf")));
                EXPECT_EQ(iw::test::runTask(pdf_engine::getPagePixmap(ctx, 6, 1.0)).size(), QSize(2, 2));
                continue;
            }
            errorOf<PdfEngineError>([&] { pdf_engine::needsPassword(ctx); });
            // The message carries the page number as the caller passed it, zero-based.
            EXPECT_THAT(errorOf<PdfEngineError>([&] { pdf_engine::getOriginalWH(ctx, 5); }), HasSubstr("page 5"));
            EXPECT_THAT(errorOf<PdfEngineError>([&] { pdf_engine::save(ctx, QStringLiteral("/out/saved.pdf")); }),
                        HasSubstr("/out/saved.pdf"));
            // The task is run inside the lambda, since its exception surfaces when the task is
            // awaited.
            EXPECT_THAT(errorOf<PdfEngineError>([&] { iw::test::runTask(pdf_engine::getPagePixmap(ctx, 6, 1.0)); }),
                        HasSubstr("page 6"));
        }
    });
}

}  // namespace
}  // namespace pdf_engine::test
