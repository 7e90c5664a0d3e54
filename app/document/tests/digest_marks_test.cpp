/*
 * Checks how stored excerpts are drawn over a page, as underlines, brackets and clickable areas. A
 * test fills entries, which the registered getKnowledgeByPath callback returns as the excerpt
 * store would, then opens a reader that shares the fixture's DigestMarks. It then reads the
 * results from the reader's overlay and from marks. The last test needs no document and checks the
 * bracket geometry alone.
 */
#include "controller_fixture.h"

#include "document/doc/pdf/digest_marks.h"

#include "lib_base/file_open_service_factory.h"
#include "pdf_fixture/pdf_builder.h"

namespace iw::document::test {
namespace {

// Page character indices of "Alpha beta gamma" (0 to 15) then "delta epsilon" (from 16).
constexpr int kBeta = 6;
// An exclusive end: "delta" takes 16 to 20, so the excerpt stops at 21.
constexpr int kDeltaEnd = 21;

// Wraps the locations in the metadata JSON that a stored entry carries. Each location is chapter,
// page, start and end, and an excerpt over several pages has one for each page.
db::KnowledgeData excerpt(std::int64_t id, const QList<LocationData>& locations) {
    DocumentMeta meta;
    meta.documentLocationData = locations;
    db::KnowledgeData entry;
    entry.id = id;
    entry.content = QStringLiteral("excerpt %1").arg(id);
    entry.metadata = QString::fromStdString(meta.toJson().dump());
    return entry;
}

class DigestMarksTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        iw::test::PdfBuilder pdf;
        // Seven equal pages, 0 to 6, so the same character indices hold on each of them.
        for (int page = 0; page < 7; ++page)
            pdf.page(612, 792).textLine(72, 700, 14, "Alpha beta gamma").textLine(72, 680, 14, "delta epsilon");
        pdf.write(path.toStdString());
        // The callback reads entries when it is asked, so a test may change them after opening and
        // load again.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("getKnowledgeByPath"), [this](QVariant) {
            QVariantList list;
            for (const db::KnowledgeData& entry : entries) list << QVariant::fromValue(entry);
            return QVariant(list);
        });
    }
    void TearDown() override {
        // The factory outlives the test and the old callback captures this, so it is replaced
        // before the fixture is torn down.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("getKnowledgeByPath"), [](QVariant) { return QVariant(QVariantList{}); });
        ControllerTest::TearDown();
    }
    // Set entries first, since opening loads the excerpts of the page shown.
    PDFLogic& openAt(int page) {
        PDFLogic& reader = openReader(path, page, ReaderSeams{.excerptMarks = marks});
        settle();
        return reader;
    }
    void show(PDFLogic& reader, int page) {
        reader.setCurrentPage(page);
        iw::test::runTask(reader.loadPage());
        settle();
    }

    QString path = file("marks.pdf");
    // Shared with the reader through its seams, so the test sees the same links and locations the
    // reader works with.
    std::shared_ptr<DigestMarks> marks = std::make_shared<DigestMarks>();
    std::vector<db::KnowledgeData> entries;
};

// The range 6 to 21 runs from "beta" on the first line to "delta" on the second, which gives at
// least one underline per line. Six bracket points are three strokes of two points each.
TEST_F(DigestMarksTest, ExcerptOverTwoLinesIsUnderlinedUpToItsLastCharacterAndBracketed) {
    entries = {excerpt(1, {{0, 0, kBeta, kDeltaEnd}})};
    PDFLogic& reader = openAt(0);
    const PageOverlay& overlay = reader.overlay();
    ASSERT_GE(overlay.digestUnderlineStarts.size(), 2);
    EXPECT_EQ(overlay.digestUnderlineStarts.size(), overlay.digestUnderlineEnds.size());
    EXPECT_EQ(overlay.digestStartBracketPoints.size(), 6);
    EXPECT_EQ(overlay.digestEndBracketPoints.size(), 6);
    const QList<DigestLink>& links = marks->digestLinksByPage().at(0);
    EXPECT_EQ(links.size(), overlay.digestUnderlineStarts.size()) << "one hit area per highlight quad";
    // The last underline ends before the last character's box, which the end bracket encloses.
    const double endBracketLeft = std::min(overlay.digestEndBracketPoints[0].x(), overlay.digestEndBracketPoints[1].x());
    EXPECT_LE(overlay.digestUnderlineEnds.last().x(), endBracketLeft + 0.5);
    EXPECT_EQ(marks->shownDigestLocations().size(), 1);
}

// One excerpt in three parts: its start bracket belongs to page 4, its end bracket to page 6, and
// page 5 in between has underlines alone.
TEST_F(DigestMarksTest, ExcerptOverPagesFourToSixHasItsBracketsOnlyAtItsEnds) {
    entries = {excerpt(1, {{0, 4, kBeta, kDeltaEnd}, {0, 5, 0, 5}, {0, 6, 0, 5}})};
    PDFLogic& reader = openAt(0);
    const struct {
        int page;
        int startPoints;
        int endPoints;
    } rows[] = {{4, 6, 0}, {5, 0, 0}, {6, 0, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        show(reader, row.page);
        EXPECT_FALSE(reader.overlay().digestUnderlineStarts.isEmpty());
        EXPECT_EQ(reader.overlay().digestStartBracketPoints.size(), row.startPoints);
        EXPECT_EQ(reader.overlay().digestEndBracketPoints.size(), row.endPoints);
    }
}

// The range 6 to 7 holds just the "b". Both brackets enclose it, which leaves nothing to underline
// and no area to click.
TEST_F(DigestMarksTest, OneCharacterGetsBothBracketsAndNoUnderline) {
    entries = {excerpt(1, {{0, 0, kBeta, kBeta + 1}})};
    PDFLogic& reader = openAt(0);
    EXPECT_TRUE(reader.overlay().digestUnderlineStarts.isEmpty());
    EXPECT_EQ(reader.overlay().digestStartBracketPoints.size(), 6);
    EXPECT_EQ(reader.overlay().digestEndBracketPoints.size(), 6);
    EXPECT_TRUE(marks->digestLinksByPage().at(0).isEmpty());
}

TEST_F(DigestMarksTest, DeletedLastExcerptTakesItsHitAreasAlong) {
    entries = {excerpt(1, {{0, 0, kBeta, kDeltaEnd}})};
    PDFLogic& reader = openAt(0);
    // Copied, because the reload below changes the map it comes from.
    const DigestLink first = marks->digestLinksByPage().at(0).first();
    const QPointF inside((first.x0 + first.x1) / 2, (first.y0 + first.y1) / 2);
    ASSERT_TRUE(marks->hitAt(0, inside));
    // Emptying the store and the overlay leaves the hit areas as the one thing that could survive,
    // and loadDigest has to drop them even though no excerpt comes back.
    entries.clear();
    reader.setOverlay({});
    iw::test::runTask(reader.loadDigest());
    EXPECT_FALSE(marks->hitAt(0, inside));
    EXPECT_TRUE(reader.overlay().digestUnderlineStarts.isEmpty());
}

// The box spans x 1 to 3 and y 2 to 4, so each coordinate names its side. An unrotated start draws
// top, left and bottom, and the matching end has the right side in place of the left. At 90
// degrees the start draws left, top and right, leaving the bottom open.
TEST(DigestBrackets, RotationTable) {
    const QRectF box(QPointF(1, 2), QPointF(3, 4));
    const struct {
        int rotation;
        bool isStart;
        bool isRtl;
        // Point pairs, one per stroke. The comparison is of whole lists, so the order of strokes
        // and of their ends counts; an angle that is no quarter turn yields none.
        QList<QPointF> points;
    } rows[] = {
        {0, true, false, {{1, 2}, {3, 2}, {1, 2}, {1, 4}, {1, 4}, {3, 4}}},
        {0, false, false, {{1, 2}, {3, 2}, {3, 2}, {3, 4}, {1, 4}, {3, 4}}},
        {0, true, true, {{1, 2}, {3, 2}, {3, 2}, {3, 4}, {1, 4}, {3, 4}}},  // a right-to-left start opens on the right
        {90, true, false, {{1, 2}, {1, 4}, {1, 2}, {3, 2}, {3, 2}, {3, 4}}},
        {180, true, false, {{1, 2}, {3, 2}, {3, 2}, {3, 4}, {1, 4}, {3, 4}}},
        {270, false, false, {{1, 2}, {1, 4}, {1, 2}, {3, 2}, {3, 2}, {3, 4}}},
        {45, true, false, {}},
    };
    for (const auto& row : rows) {
        QList<QPointF> points;
        DigestMarks::_addDigestBracketLines(points, box, row.rotation, row.isStart, row.isRtl);
        EXPECT_EQ(points, row.points) << row.rotation << " " << row.isStart << " " << row.isRtl;
    }
}

}  // namespace
}  // namespace iw::document::test
