// The PDF document context over the built engine, each case on a thread of its own: every
// thread has its own engine instance, chapter cache and mark processing object.

#include "reader_fixture.h"

#include "document/doc/bean/document_annotation_bean.h"
#include "document/doc/bean/jump_link.h"
#include "document/doc/data/pdf_provider.h"

#include "note_fixture/picture_notes.h"
#include "pdf_engine_binding/pdf_views.h"
#include "test_support/binding_test_support.h"
#include "test_support/run_task.h"

#include <QImage>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace iw::document::test {
namespace {

using iw::test::onFreshThread;
using pdf_engine::LocationView;

class PdfProviderTest : public LibraryTest {
protected:
    // The base class is set up first, then the document is written into its folder; pdf below
    // already holds the path by then.
    void SetUp() override {
        LibraryTest::SetUp();
        writeReaderPdf(folder_.file("reader.pdf"));
    }
    // Counts the engine and mark calls of the calling thread.
    void countCalls(PDFProvider&) {
        // Must be called on the thread under test, before the calls that are to be counted.
        PDFProvider::observeCalls([this](std::string_view operation) { ++calls[std::string(operation)]; });
    }
    // Reading a missing name with [] adds it with 0, so a check for zero also works for an
    // operation that was never called.
    std::map<std::string, int> calls;
    QString pdf = file("reader.pdf");
};

// The engine returns the highlights of the whole document; those of one page are picked out here.
// The corners are copied into QRectF values before the engine's list is freed, so the result stays
// valid afterwards.
std::vector<QRectF> highlightsOf(PDFProvider& provider, int page) {
    std::vector<QRectF> found;
    const CHighlightInfos infos = provider.testAnnot();
    const pdf_engine::HighlightInfosView view(infos);
    for (int i = 0; i < view.length(); ++i)
        if (view.page(i) == page) found.emplace_back(QPointF(view.x0(i), view.y0(i)), QPointF(view.x1(i), view.y1(i)));
    provider.freeHighlightInfos(infos);
    return found;
}

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    // A null image has no pixels to fail the loop, so it is refused here.
    return !image.isNull();
}

TEST_F(PdfProviderTest, AnswersForTheOpenDocumentAndCountsChaptersOnce) {
    onFreshThread([&] {
        PDFProvider& provider = PDFProvider::instance();
        countCalls(provider);
        ASSERT_TRUE(provider.loadDocument(pdf));
        EXPECT_EQ(iw::test::runTask(provider.getPageCount()), 3);
        EXPECT_EQ(provider.getChapterCount(), 1);
        EXPECT_EQ(provider.getOriginalSize(0).width, 612);
        EXPECT_EQ(provider.getOriginalSize(0).height, 792);
        EXPECT_EQ(provider.getRotate(0), 0);
        EXPECT_EQ(provider.getRotate(1), 90);

        // The location is a pair of chapter and page within it; {0, 2} is page 2 of the first
        // chapter and needs no walk.
        EXPECT_EQ(provider.pageNumberFromLocation(LocationView({0, 2}), 1), 2);
        EXPECT_EQ(calls["getPageByChapter"], 0) << "chapter 0 starts at 0";
        // Chapter -1 does not exist, so the lookup walks the chapters, finds none that fits and
        // returns -1. The second call gives the same answer from the cache, which is why the count
        // stays at 1.
        EXPECT_EQ(provider.pageNumberFromLocation(LocationView({-1, 0}), 1), -1);
        EXPECT_EQ(provider.pageNumberFromLocation(LocationView({-1, 0}), 1), -1);
        EXPECT_EQ(calls["getPageByChapter"], 1) << "cached after the first walk";
        // The entry of chapter 0 is 3, the number of its pages, and not its start, which is 0.
        EXPECT_EQ(PDFProvider::chapterStartPage(), (std::map<int, int>{{0, 3}}));

        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(opaque(iw::test::runTask(provider.getPagePixmap(page, 0.5))));
        }
        fz_outline* outline = provider.getOutLine2();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(pdf_engine::OutlineView(outline).title(), QStringLiteral("Start"));
        // The engine state belongs to this thread, so it is cleared inside the lambda and not
        // after it.
        provider.clearMuPDF();
    });
}

TEST_F(PdfProviderTest, CreatesInternalAndExternalLinksThatSurviveSaving) {
    const QString saved = file("linked.pdf");
    onFreshThread([&] {
        PDFProvider& provider = PDFProvider::instance();
        ASSERT_TRUE(provider.loadDocument(pdf));
        // Both "none" and an empty uri make a link to the page in the first field; any real
        // address makes an external link, and the page is then not used as the target.
        EXPECT_TRUE(provider.createLink(0, JumpLink{2, 300, 50, 400, 90, QStringLiteral("none"), 612, 792}));
        EXPECT_TRUE(provider.createLink(1, JumpLink{2, 400, 90, 300, 50, QString(), 612, 792}));  // normalised
        EXPECT_TRUE(provider.createLink(2, JumpLink{0, 300, 50, 400, 90, QStringLiteral("https://example.org"), 612, 792}));
        provider.save(saved);
        // The links are read from the saved copy, so what is found below went through the file and
        // not just through memory.
        ASSERT_TRUE(provider.loadDocument(saved));

        // The link of each page over (300, 50)-(400, 90): its target page and uri.
        auto createdOn = [&](int pageNumber) -> std::pair<int, QString> {
            fz_page* page = provider.getPage(pageNumber);
            fz_link* links = provider.getLinks(page);
            // Starts at -2, since -1 is already what the page lookup gives for a location outside
            // the document; a link that was not found thus stays apart from one without a page.
            std::pair<int, QString> found{-2, QString()};
            for (pdf_engine::LinkView link(links); !link.isNull(); link = link.next()) {
                // The left edge at 300 and the bottom edge at 90 tell the new link from others on
                // the page. The link on page 1 was given with swapped corners, so it matches only
                // once they have been put in order.
                if (std::abs(link.rect().x0() - 300) > 0.5 || std::abs(link.rect().y1() - 90) > 0.5) continue;
                found = {provider.pageNumberFromLocation(provider.getLinkDest(link.uri()).loc(), 1),
                         QString::fromUtf8(link.uri())};
            }
            // The links are released before their page, and only after the uri has been copied
            // into a QString.
            provider.releaseLinks(links);
            provider.releasePage(page);
            return found;
        };
        EXPECT_EQ(createdOn(0).first, 2);
        EXPECT_TRUE(createdOn(0).second.startsWith(QLatin1Char('#'))) << "internal";
        EXPECT_EQ(createdOn(1).first, 2);
        EXPECT_EQ(createdOn(2).second, QStringLiteral("https://example.org"));
        provider.clearMuPDF();
    });
}

TEST_F(PdfProviderTest, AppliesAnnotationRecords) {
    onFreshThread([&] {
        PDFProvider& provider = PDFProvider::instance();
        ASSERT_TRUE(provider.loadDocument(pdf));
        DocumentAnnotationBean record;
        record.page = 2;
        record.mupdfRectList = {fz_rect{72, 80, 200, 95}, fz_rect{72, 100, 180, 115}};
        record.annotationType = kAddHighlight;
        provider.loadAnnotations(record);
        // Two line rectangles become one box, from the top left of the first to the bottom right
        // of the last: (72, 80) to (180, 115). It is not their union, which would reach to x =
        // 200.
        EXPECT_EQ(highlightsOf(provider, 2), (std::vector<QRectF>{QRectF(QPointF(72, 80), QPointF(180, 115))}));

        record.annotationType = kCommentHighlight;  // no contents: nothing
        provider.loadAnnotations(record);
        record.annotationType = 7;  // no such type
        provider.loadAnnotations(record);
        // Neither record may add a second highlight or remove the first one, so the count is still
        // 1.
        EXPECT_EQ(highlightsOf(provider, 2).size(), 1u);

        // The delete record has the same page and rectangles as the one that added the highlight.
        record.annotationType = kDeleteHighlight;
        provider.loadAnnotations(record);
        EXPECT_TRUE(highlightsOf(provider, 2).empty());
        EXPECT_EQ(highlightsOf(provider, 0).size(), 1u) << "the document's own highlight stays";
        provider.clearMuPDF();
    });
}

TEST_F(PdfProviderTest, ADamagedFileOpensNothingAndTheMarkObjectIsMadeOncePerThread) {
    const QString damaged = file("damaged.pdf");
    // The header is that of a PDF, but no objects follow it, so the load has to fail on the
    // content.
    writeBytes(damaged.toStdString(), "%PDF-1.7\nnot a document at all");
    // A mark file lies next to the damaged document, so the missing mark object below is due to
    // the failed load and not to a lack of marks.
    iw::test::writeMarkNote(damaged.toStdString() + ".mark");
    onFreshThread([&] {
        PDFProvider& provider = PDFProvider::instance();
        countCalls(provider);
        ASSERT_TRUE(provider.loadDocument(pdf));
        // Fills the chapter cache of the open document, so that the failed load has something it
        // could wrongly clear.
        provider.pageNumberFromLocation(LocationView({-1, 0}), 1);
        EXPECT_FALSE(provider.loadDocument(damaged));
        EXPECT_EQ(PDFProvider::chapterStartPage(), (std::map<int, int>{{0, 3}})) << "the cache of the open document stays";
        EXPECT_FALSE(PDFProvider::markProcessCreated());
        EXPECT_EQ(calls["createInkWardenMark"], 0);
        provider.clearMuPDF();
    });

    const QString first = file("first.pdf");
    const QString second = file("second.pdf");
    for (const QString& path : {first, second}) {
        writeReaderPdf(path.toStdString());
        iw::test::writeMarkNote(path.toStdString() + ".mark");
    }
    // The call counts carry over from the first thread, which left the mark creation at 0; the 1
    // below therefore comes from the two loads here.
    onFreshThread([&] {
        PDFProvider& provider = PDFProvider::instance();
        countCalls(provider);
        ASSERT_TRUE(provider.loadDocument(first));
        ASSERT_TRUE(provider.loadDocument(second));
        EXPECT_TRUE(PDFProvider::markProcessCreated());
        EXPECT_EQ(calls["createInkWardenMark"], 1);
        provider.clearMuPDF();
    });
}

// What a thread's end closes after the provider's state (as a process's static objects come after
// its main thread's state in exit()) is told that the engine has gone.
TEST_F(PdfProviderTest, WhatClosesAfterTheThreadsStateIsToldItHasEnded) {
    // Its destructor runs while the thread is ending and writes through a pointer to the test's
    // own variable, which outlives the thread because of the join.
    struct AskAtTheEnd {
        bool* ended;
        ~AskAtTheEnd() { *ended = PDFProvider::threadEnded(); }
    };
    // Both flags start with the opposite of what is expected, so a thread body that did nothing
    // would fail the test.
    bool endedWhileOpen = true;
    bool endedAtTheEnd = false;
    // Joined, not waited for as a QThread: that returns before the thread's objects are destroyed.
    std::thread([&] {
        // Objects of a thread are destroyed in the reverse order of their making. Moved below the
        // call to instance(), this one would go first and ask while the provider's state still
        // exists.
        thread_local AskAtTheEnd asking{&endedAtTheEnd};  // made before the provider's state, so ended after it
        EXPECT_TRUE(PDFProvider::instance().loadDocument(pdf));
        endedWhileOpen = PDFProvider::threadEnded();
    }).join();
    EXPECT_FALSE(endedWhileOpen);
    EXPECT_TRUE(endedAtTheEnd);
}

}  // namespace
}  // namespace iw::document::test
