/*
 * Covers text selection by dragging and what follows from it: the menu, the excerpt handed to the
 * store, and the opening of links. The fixture builds a two-page document with known character
 * indices and records each createKnowledge request in asked. Tests turn indices into points
 * through the engine's own character boxes, so they depend on no glyph widths. Menu placement and
 * the overlap rule are tested as plain functions.
 */
#include "controller_fixture.h"

#include "document/doc/pdf/digest_marks.h"

#include "lib_base/file_open_service_factory.h"
#include "pdf_engine_binding/pdf_walks.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/recording_url_launcher.h"

#include <QFileInfo>
#include <QPushButton>

namespace iw::document::test {
namespace {

class SelectionTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        iw::test::PdfBuilder pdf;
        pdf.page(612, 792).textLine(72, 700, 14, "Alpha beta gamma").textLine(72, 680, 14, "delta epsilon");
        // The hyphenated pair and the right-to-left line are separate lines of the first page,
        // after the two plain ones, which makes five lines in all.
        pdf.textLine(72, 660, 14, "half-").textLine(72, 640, 14, "way").rtlTextLine(300, 600, 14, "ABC");
        pdf.uriLink({72, 400, 272, 440}, "https://example.org/a").page(612, 792).textLine(72, 700, 14, "Second page");
        pdf.write(path.toStdString());
        // Answers as the store would, with an entry holding the requested content, and keeps the
        // request for the test to examine.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("createKnowledge"), [this](QVariant argument) {
            asked << argument.toMap();
            db::KnowledgeData entry;
            entry.content = argument.toMap().value(QStringLiteral("content")).toString();
            return QVariant::fromValue(entry);
        });
        reader = &openReader(path, 0, ReaderSeams{.excerptMarks = marks});
        settle();
        // The test holds its own page and text handles, apart from those of the reader, and so has
        // to release them itself.
        page = reader->provider().getPage(0);
        text = reader->provider().getStextPage(page);
    }
    void TearDown() override {
        // Text before page, the reverse of how they were obtained, and both before the base
        // TearDown closes the reader whose provider they came from.
        reader->provider().releaseStextPage(text);
        reader->provider().releasePage(page);
        ControllerTest::TearDown();
    }
    // A point the engine takes to the boundary before the character (its middle: the glyph
    // boxes of neighbours overlap), and one it takes to the boundary after it.
    QPointF leading(int index) const { return charBox(index).center(); }
    // Half a unit past the right edge, at mid height, so the point lies on the same line but
    // beyond the character.
    QPointF trailing(int index) const {
        const QRectF box = charBox(index);
        return {box.right() + 0.5, box.center().y()};
    }
    // Walks the characters of the page with an index that runs on across lines, and takes the box
    // from the quad's upper left and lower right corners. An index beyond the text gives a null
    // rectangle.
    QRectF charBox(int index) const {
        QRectF found;
        pdf_engine::forEachCharacter(pdf_engine::StextPageView(text), [&](int i, pdf_engine::StextLineView, pdf_engine::StextCharView ch) {
            if (i != index) return;
            const pdf_engine::QuadView q = ch.quad();
            found = QRectF(QPointF(q.ul().x(), q.ul().y()), QPointF(q.lr().x(), q.lr().y()));
        });
        return found;
    }
    // The rectangle carries a start and an end point and is not normalised, so a backward drag has
    // a negative width or height and its direction is kept.
    std::optional<QString> select(QPointF from, QPointF to) { return marks->loadSelectText(*reader, QRectF(from, to)); }

    QString path = file("select.pdf");
    std::shared_ptr<DigestMarks> marks = std::make_shared<DigestMarks>();
    PDFLogic* reader = nullptr;
    fz_page* page = nullptr;
    fz_stext_page* text = nullptr;
    QList<QVariantMap> asked;
    iw::test::RecordingUrlLauncher launcher;
};

// "Alpha beta gamma" holds indices 0 to 15, "delta epsilon" 16 to 28, "half-" 29 to 33, "way" 34 to 36.
TEST_F(SelectionTest, DragsSelectTheirCharactersInEitherDirection) {
    // From the "b" at 6 to the last letter of "delta" at 20. The line break between "gamma" and
    // "delta" comes out as a single space, and dragging the other way gives the same text.
    EXPECT_EQ(select(leading(6), trailing(20)), QStringLiteral("beta gamma delta"));
    EXPECT_EQ(select(trailing(20), leading(6)), QStringLiteral("beta gamma delta"));
    // A line ending in a hyphen joins the next with nothing between (the boundary at the middle
    // of "y" lies before it).
    EXPECT_EQ(select(leading(29), leading(36)), QStringLiteral("half-wa"));
    EXPECT_FALSE(reader->overlay().selectUpperLefts.isEmpty());
    EXPECT_EQ(select(leading(6), leading(6)), std::nullopt) << "a click without movement selects nothing";
}

// Goes from a selection through a click on the menu's excerpt button to the request the store
// receives.
TEST_F(SelectionTest, ExcerptGoesToTheStoreWithItsLocation) {
    // Selecting has to come first, because the metadata below takes its start and end indices from
    // this selection.
    ASSERT_EQ(select(leading(6), trailing(20)), QStringLiteral("beta gamma delta"));
    QWidget context;
    context.resize(800, 600);
    marks->showHorizontalMenu(*reader, &context, {10, 10}, QStringLiteral("beta gamma delta"),
                              DigestMarks::buildLegacyMetadataJsonString(path, 0, 0, marks->selectStartIndex(), marks->selectEndIndex()));
    ASSERT_NE(marks->menu(), nullptr);
    EXPECT_EQ(marks->menu()->size(), kSelectMenuSize);
    marks->menu()->findChild<QPushButton*>(QStringLiteral("selectMenuDigest"))->click();
    // The click's work finishes on the event loop, so the menu and the request can be checked only
    // after this.
    settle();
    EXPECT_EQ(marks->menu(), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].value("content").toString(), QStringLiteral("beta gamma delta"));
    // The locations are a JSON text inside a JSON string, hence the escaped quotes. The end is 21,
    // one past the last selected character at 20, and source_size is the real size of the file
    // built in SetUp.
    EXPECT_EQ(asked[0].value("meta").toString(),
              QStringLiteral("{\"source_size\":%1,\"document_location_data\":\"[{\\\"chapter\\\":0,\\\"page\\\":0,\\\"startPosition\\\":6,"
                             "\\\"endPosition\\\":21}]\"}")
                  .arg(QFileInfo(path).size()));
    // Storing the excerpt also clears the selection from the page.
    EXPECT_TRUE(reader->overlay().selectUpperLefts.isEmpty());
}

TEST_F(SelectionTest, RightToLeftLineAndTheTwoItemPopup) {
    QList<bool> rightToLeft;
    for (pdf_engine::StextBlockView block = pdf_engine::StextPageView(text).first_block(); !block.isNull(); block = block.next())
        for (pdf_engine::StextLineView line = block.first_line(); !line.isNull(); line = line.next())
            rightToLeft << DigestMarks::_isRtlStextLine(line);
    // One value for each line in page order; just the fifth, written with rtlTextLine, is
    // right-to-left.
    EXPECT_EQ(rightToLeft, (QList<bool>{false, false, false, false, true}));

    // Even with an empty excerpt link and an empty jump link, both entries are offered and
    // enabled.
    const QList<ui::PopupMenuProItem> items = marks->_getSelectPopupItems(*reader, DigestLink{}, JumpLink{});
    ASSERT_EQ(items.size(), 2);
    for (const ui::PopupMenuProItem& item : items) {
        EXPECT_TRUE(item.enabled);
        EXPECT_EQ(item.height, 48);
    }
}

// The menu keeps to the asked point when it fits. At x 750 in a window 800 wide it moves left
// until the margin remains on its right, and at y 590 of 600 it moves up in the same way.
TEST(SelectMenu, StaysInsideTheWindow) {
    EXPECT_EQ(selectMenuPosition({750, 10}, {800, 600}).x() + kSelectMenuSize.width(), 800 - kSelectMenuMargin);
    EXPECT_EQ(selectMenuPosition({10, 590}, {800, 600}).y(), 600 - kSelectMenuSize.height() - kSelectMenuMargin);
    EXPECT_EQ(selectMenuPosition({10, 20}, {800, 600}), QPoint(10, 20));
}

// With 10 to 20 shown, a new range is refused when it shares characters with it, unless both ends
// are equal. Ends are exclusive, so 0 to 10 and 20 to 30 touch the shown range without sharing a
// character.
TEST(ExcerptOverlap, SharedBoundariesInsideAreRefusedTouchingAndEqualAllowed) {
    const QList<LocationData> shown{{0, 0, 10, 20}};
    const struct {
        int s, e;
        bool refused;
    } rows[] = {
        {10, 15, true},   // same start, ends inside
        {15, 20, true},   // starts inside, same end
        {12, 18, true},   // strictly inside
        {5, 25, true},    // covers it
        {5, 15, true},    // holds its start
        {15, 25, true},   // holds its end
        {10, 20, false},  // the same range
        {0, 10, false},   // ends where it begins
        {20, 30, false},  // begins where it ends
    };
    for (const auto& row : rows) EXPECT_EQ(overlapsShownExcerpt(row.s, row.e, shown), row.refused) << row.s << "-" << row.e;
}

TEST_F(SelectionTest, OnlyWebAddressesOpenOutside) {
    // A mail address is neither opened nor followed: the page stays at 0, and the check of the
    // launcher below finds just the web address.
    iw::test::runTask(marks->_openLink(*reader, JumpLink{0, 0, 0, 1, 1, QStringLiteral("mailto:a@example.org"), 612, 792}));
    EXPECT_EQ(reader->currentPage(), 0);
    // The scheme is matched without regard to case, and the launched address has it in lower case.
    iw::test::runTask(marks->_openLink(*reader, JumpLink{0, 0, 0, 1, 1, QStringLiteral("HTTPS://example.org/x"), 612, 792}));
    EXPECT_EQ(launcher.launched, QStringList{"https://example.org/x"});
    // A link without an address moves within the document. Its target page counts from 1 while
    // currentPage counts from 0, so 2 leads to 1.
    iw::test::runTask(marks->_openLink(*reader, JumpLink{2, 0, 0, 1, 1, QString(), 612, 792}));
    EXPECT_EQ(reader->currentPage(), 1);
}

}  // namespace
}  // namespace iw::document::test
