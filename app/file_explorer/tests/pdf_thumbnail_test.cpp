// PDF previews on a sync world: the cache file's name and size, the render against MuPDF's own
// tool, a second view served from the cache, a PDF that does not open, names that differ by
// multiples of 256 code points, and the view over its placeholder.

#include "browser_fixture.h"

#include "file_explorer/pdf_thumbnail.h"
#include "file_explorer/thumbnail_cache.h"

#include "native_library/thread_library.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/run_program.h"

#include <QCryptographicHash>
#include <QImage>

namespace iw::file_explorer::test {
namespace {

// Runs the real preview loader on PDFs written into the test world and counts how often it has to
// render. SetUp puts a counter around the real renderer, so a preview that returns without moving
// the count came from the cache file. The tests ask for a preview and check the returned path, the
// pixels or the count, and the last one goes through the widget instead.
class PdfThumbnailTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        setPdfThumbnailRenderer([this](const QString& path) {
            ++renders;
            return renderPdfThumbnail(path);
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to be cleared before the fixture is destroyed.
        setPdfThumbnailRenderer({});
        setNativeLibraryFolder({});
        BrowserTest::TearDown();
    }
    QString letterPdf(const QString& relative) const {
        iw::test::PdfBuilder pdf;
        // The unequal colour channels make a swap of red and blue visible, and the different
        // second page makes a render of the wrong page visible.
        pdf.page(612, 792).textLine(72, 700, 24, "Preview of the first page").filledRect({72, 300, 540, 500}, 0.2, 0.4, 0.8);
        pdf.page(612, 792).textLine(72, 700, 12, "Second page");
        QDir().mkpath(QFileInfo(disk(relative)).path());
        pdf.write(disk(relative).toStdString());
        return disk(relative);
    }
    std::optional<QString> preview(const QString& path) { return run(loadPdfThumbnail(SFile::fromPath(path))); }

    int renders = 0;
};

TEST_F(PdfThumbnailTest, FirstPageAt240PixelsAsMuPdfDrawsItThenFromTheCache) {
    const QString pdf = letterPdf(QStringLiteral("Document/Letter.pdf"));
    const std::optional<QString> made = preview(pdf);
    ASSERT_TRUE(made);
    // The expected name depends on the UTF-8 path alone, not on what the PDF holds.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(pdf.toUtf8(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(*made, thumbnailFolder() + u'/' + digest + QStringLiteral(".png"));
    const QImage ours = QImage(*made).convertToFormat(QImage::Format_RGB888);
    // The width is fixed and the height follows the page: 792 * 240 / 612 is 310.6, which becomes
    // 311.
    EXPECT_EQ(ours.size(), QSize(240, 311));
    EXPECT_EQ(renders, 1);

    // The comparison with the tool runs only where mutool is on the path; elsewhere the test still
    // checks name, size and count.
    if (std::system("command -v mutool >/dev/null 2>&1") == 0) {
        const QString reference = disk(QStringLiteral("mutool.png"));
        ASSERT_EQ(iw::test::runProgram(QStringLiteral("mutool"), {"draw", "-q", "-w", "240", "-c", "rgb", "-o", reference, pdf, "1"})
                      .exitCode,
                  0);
        const QImage theirs = QImage(reference).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(theirs.size(), ours.size());
        int largest = 0;
        qint64 differing = 0;
        for (int y = 0; y < ours.height(); ++y) {
            const uchar* a = ours.constScanLine(y);
            const uchar* b = theirs.constScanLine(y);
            // Walks bytes, not pixels: RGB888 has three per pixel, so 720 in a row of 240.
            for (int x = 0; x < ours.width() * 3; ++x) {
                const int difference = std::abs(a[x] - b[x]);
                differing += difference != 0;
                largest = std::max(largest, difference);
            }
        }
        EXPECT_LE(largest, 2);
        // At most one byte in a thousand may differ. Of 240 * 311 * 3 = 223920 bytes that is 223;
        // multiplying the left side avoids a rounded division.
        EXPECT_LE(differing * 1000, qint64(ours.width()) * ours.height() * 3);
    }

    EXPECT_EQ(preview(pdf), made);
    EXPECT_EQ(renders, 1) << "a second view renders nothing";
}

TEST_F(PdfThumbnailTest, APdfThatDoesNotOpenGivesNoPreviewAndNamesKeepTheirOwnPreviews) {
    write(QStringLiteral("Document/broken.pdf"), "not a pdf at all");
    EXPECT_EQ(preview(disk(QStringLiteral("Document/broken.pdf"))), std::nullopt);
    // A failure must leave no file here, because this path is where a second view would look for
    // its preview.
    EXPECT_FALSE(QFileInfo::exists(thumbnailPath(disk(QStringLiteral("Document/broken.pdf")))));
    EXPECT_EQ(preview(disk(QStringLiteral("Document/missing.pdf"))), std::nullopt);

    // U+4E00 and U+4F00 share their low bytes: each still has a preview of its own.
    const std::optional<QString> first = preview(letterPdf(QStringLiteral("Document/一.pdf")));
    const std::optional<QString> second = preview(letterPdf(QStringLiteral("Document/伀.pdf")));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The two good PDFs account for two renders, so only one of the two failing requests got as
    // far as the renderer.
    EXPECT_EQ(renders, 3);
}

TEST_F(PdfThumbnailTest, TheViewShowsThePreviewOrItsPlaceholder) {
    write(QStringLiteral("Document/broken.pdf"), "%PDF-1.4 broken");
    // letterPdf() returns an absolute path, so the root and its slash are cut off again to give
    // the relative name that disk() takes.
    for (const auto& [name, shows] : {std::pair{QStringLiteral("Document/broken.pdf"), false},
                                      std::pair{letterPdf(QStringLiteral("Document/Good.pdf")).mid(root.size() + 1), true}}) {
        auto* placeholder = new QWidget;
        PdfThumbnailWidget view(SFile::fromPath(disk(name)), placeholder);
        view.resize(120, 160);
        // isVisible() is true only while the surrounding window is shown too; without this the
        // placeholder would read as hidden in both cases.
        view.show();
        ASSERT_TRUE(settleUntil([&] { return !view.isLoading(); }));
        EXPECT_EQ(view.previewPath().has_value(), shows) << name.toStdString();
        EXPECT_EQ(placeholder->isVisible(), !shows);
    }
}

}  // namespace
}  // namespace iw::file_explorer::test
