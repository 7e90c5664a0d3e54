// The reader's highlight list with the mark file's records applied to the document, the links
// of a page and the text line boxes of the current page.

#include "controller_fixture.h"

#include "note_fixture/picture_notes.h"
#include "pdf_engine_binding/pdf_views.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"

namespace iw::document::test {
namespace {

using Json = nlohmann::ordered_json;

// Corners rather than a width and height: x0, y0 is the upper left and x1, y1 the lower right once
// y runs down.
Json rect(double x0, double y0, double x1, double y1) { return Json{{"x0", x0}, {"y0", y0}, {"x1", x1}, {"y1", y1}}; }

// One record as the mark file stores it. In these tests annotationType 0 adds a highlight and 4
// removes the document's own at the same rectangle. The rects argument has to be a JSON array,
// even for a single rectangle.
Json record(int type, Json rects) {
    return Json{{"annotationContent", nullptr}, {"annotationType", type}, {"colorType", 1}, {"mupdfRectList", rects},
                {"rnRectList", nullptr}, {"page", 0}, {"time", 1700000000}};
}

// The rectangle around text line i of page 0, in document units (y down).
Json lineRect(int i) {
    // The baselines count up from the bottom of the page, so the subtraction turns them to y down.
    // On a page 800 high, a baseline at 700 becomes 100 and the box runs from 88 to 104.
    const double baseline = kPageHeight - kLineBaselines[i];
    return rect(70, baseline - 12, 250, baseline + 4);
}

// The blue limit tells the highlight from bare paper: white passes the red and green tests but has
// blue 255.
bool yellowish(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; }
bool white(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240; }

// SetUp reads the document's single highlight straight from the provider, without the reader, and
// keeps it with the pixel at its centre. The tests then compare the reader's list and page image
// with these two.
class HighlightsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        writeReaderPdf(pdf.toStdString());
        PDFProvider& provider = PDFProvider::instance();
        ASSERT_TRUE(provider.loadDocument(pdf));
        const CHighlightInfos infos = provider.testAnnot();
        const pdf_engine::HighlightInfosView view(infos);
        ASSERT_EQ(view.length(), 1);
        own = {view.page(0), view.text(0), view.x0(0), view.y0(0), view.x1(0), view.y1(0), true};
        // Freed after the last read through view, which was built over infos.
        provider.freeHighlightInfos(infos);
        // At zoom 1.0 a document unit is one pixel, so the highlight's centre can serve directly
        // as the pixel position.
        const QImage page = iw::test::runTask(provider.getPagePixmap(0, 1.0));
        ownPixel = page.pixel(int((own.x0 + own.x1) / 2), int((own.y0 + own.y1) / 2));
        // The provider is a shared instance, so the document loaded here is cleared before a test
        // opens its reader.
        provider.clearMuPDF();
    }
    // Writes reader.pdf.mark beside the document. The string goes in as given, so it may be
    // invalid JSON; the tests call this before openReader, whose opening applies the records.
    void writeMarkWith(const std::string& highlightInfo) {
        iw::test::MarkNote note;
        note.highlightInfo = highlightInfo;
        iw::test::writeMarkNote(pdf.toStdString() + ".mark", note);
    }
    QList<HighlightInfo> highlights() const { return PDFMarkHighlightController::get()->highlights(); }
    Json ownRect() const { return Json::array({rect(own.x0, own.y0, own.x1, own.y1)}); }

    QString pdf = file("reader.pdf");
    HighlightInfo own;
    QRgb ownPixel = 0;
};

TEST_F(HighlightsTest, MarkRecordsAddToTheListAndDeleteTheDocumentsOwn) {
    // Proves that the highlight was painted to begin with; without this, the white pixel checked
    // at the end would say nothing about the deletion.
    ASSERT_TRUE(yellowish(ownPixel)) << std::hex << ownPixel;
    Json withoutType = record(0, Json::array({lineRect(0)}));
    withoutType.erase("annotationType");
    // The key is the page index as a string. Its three records are one to add, one to be skipped
    // for its missing type and one that deletes the document's highlight, so a single entry
    // remains.
    writeMarkWith(Json{{"0", Json::array({record(0, Json::array({lineRect(0), lineRect(1), lineRect(2)})), withoutType,
                                          record(4, ownRect())})}}
                      .dump());
    // Created before the reader opens, so that it catches the line logged for the skipped record.
    iw::test::LogTail log;
    PDFLogic& reader = openReader(pdf);

    const QList<HighlightInfo> list = highlights();
    ASSERT_EQ(list.size(), 1);
    const Json first = lineRect(0), third = lineRect(2);
    // Three line rectangles become one entry, from the upper left of the first to the lower right
    // of the third. The expected text is empty although the next checks find text, so equality
    // does not cover the text.
    EXPECT_EQ(list[0], (HighlightInfo{0, {}, first["x0"], first["y0"], third["x1"], third["y1"], false}));
    EXPECT_FALSE(list[0].fromDocument);
    EXPECT_EQ(list[0].text.simplified().remove(QLatin1Char(' ')), QStringLiteral("FirstlineSecondlineThirdline"));
    // The page image is drawn at the reader's zoom, so the centre is scaled: at zoom 1.5, a centre
    // at x 160 is pixel 240.
    const QRgb shown = reader.pageImage().pixel(int(reader.zoom() * (own.x0 + own.x1) / 2),
                                                int(reader.zoom() * (own.y0 + own.y1) / 2));
    EXPECT_TRUE(white(shown)) << "the deleted highlight is gone from the page: " << std::hex << shown;
    EXPECT_EQ(log.matching(QStringLiteral("record skipped")).size(), 1) << log.lines().join('\n').toStdString();
}

TEST_F(HighlightsTest, TheDocumentsHighlightRecordedAgainIsListedOnceAsTheMarks) {
    writeMarkWith(Json{{"0", Json::array({record(0, ownRect())})}}.dump());
    openReader(pdf);
    const QList<HighlightInfo> list = highlights();
    ASSERT_EQ(list.size(), 1);
    // This holds although own has fromDocument set and the entry has not: equality leaves that
    // flag out, so it needs its own check.
    EXPECT_EQ(list[0], own);
    EXPECT_FALSE(list[0].fromDocument);
}

TEST_F(HighlightsTest, WithoutRecordsOrWithUnreadableOnesOnlyTheDocumentsOwnAreListed) {
    // An empty string, text that does not parse, and valid JSON that is an array where an object
    // keyed by page is expected.
    for (const std::string& information : {std::string(), std::string("not JSON"), std::string("[1, 2]")}) {
        SCOPED_TRACE(information);
        writeMarkWith(information);
        openReader(pdf);
        const QList<HighlightInfo> list = highlights();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0], own);
        EXPECT_TRUE(list[0].fromDocument);
        EXPECT_FALSE(logic->pageImage().isNull()) << "the opening goes on";
        closeReader();
    }
}

TEST_F(HighlightsTest, LinksAreLoadedOncePerPageAndTextLinesBoxed) {
    PDFLogic& reader = openReader(pdf);
    ASSERT_TRUE(reader.jumpLinksByPage().contains(0));
    std::map<int, QString> links;
    for (const JumpLink& link : reader.jumpLinksByPage().at(0)) {
        // Keyed by target page, where 0 stands for a link that leaves the document. Targets count
        // from 1, so page index 2 appears as 3.
        links[link.toPage] = link.uri;
        EXPECT_EQ(link.width, 612);
        EXPECT_EQ(link.height, kPageHeight);
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links.contains(3)) << "the GoTo link to page index 2";
    EXPECT_EQ(links[0], QStringLiteral("https://example.org/a"));
    EXPECT_EQ(reader.textLineRects().size(), 4) << "page 0's lines";

    reader.setCurrentPage(1);
    iw::test::runTask(reader.loadPage());
    // Taken after page 1 has loaded, so the explicit _loadLinks(1) below must be answered from the
    // kept set, even though that set is empty.
    const int asked = calls["getLinks"];
    reader._loadLinks(1);
    EXPECT_TRUE(reader.jumpLinksByPage().at(1).empty());
    EXPECT_EQ(calls["getLinks"], asked) << "an empty set is kept";

    reader.setCurrentPage(2);
    iw::test::runTask(reader.loadPage());
    ASSERT_EQ(reader.textLineRects().size(), 3);
    for (const JRect& line : reader.textLineRects()) EXPECT_LT(line.x0, line.x1) << line.toString().toStdString();
}

}  // namespace
}  // namespace iw::document::test
