/*
 * Opens a one-page PDF with one stored excerpt in the reader screen, and follows its marks from
 * the drawing through a tap to their removal. Two callbacks in the shared service factory take the
 * place of the excerpt store: one hands out the entry while stored is true, the other records the
 * opened id and sets stored to false. They must be registered before the screen opens. The test
 * finds its places in page units, and areaPoint turns them into positions on the page area for the
 * taps and the pixel checks.
 */
#include "reader_screen_fixture.h"

#include "document/doc/pdf/digest_marks.h"
#include "document/doc/utils/drawing_on_image_page.h"

#include "lib_base/file_open_service_factory.h"
#include "pdf_fixture/pdf_builder.h"

#include <QMouseEvent>

namespace iw::document::test {
namespace {

class ExcerptScreenTest : public ReaderScreenTest {
protected:
    void SetUp() override {
        ReaderScreenTest::SetUp();
        iw::test::PdfBuilder pdf;
        pdf.page(612, 792).textLine(72, 700, 14, "Alpha beta gamma").textLine(72, 680, 14, "delta epsilon");
        pdf.write(path.toStdString());
        DocumentMeta meta;
        meta.documentLocationData = {{0, 0, 6, 21}};
        entry.id = 1;
        // The excerpt takes in the end of the first text line and the start of the second, so its
        // marks lie on two rows.
        entry.content = QStringLiteral("beta gamma delta");
        entry.metadata = QString::fromStdString(meta.toJson().dump());
        auto& factory = FileOpenServiceFactory::instance();
        // The callback looks at stored and entry at the time of each call, so a deletion shows at
        // the next query without registering anything again.
        factory.registerCallback(QStringLiteral("getKnowledgeByPath"), [this](QVariant) {
            return QVariant(stored ? QVariantList{QVariant::fromValue(entry)} : QVariantList{});
        });
        // The detail deletes the entry and says so.
        factory.registerCallback(QStringLiteral("openKnowledgeDetail"), [this](QVariant shown) {
            opened << shown.value<db::KnowledgeData>().id;
            stored = false;
            return QVariant(true);
        });
    }
    void TearDown() override {
        // The factory outlives the fixture and its callbacks hold this, so they are replaced by
        // ones that capture nothing before the fixture goes.
        auto& factory = FileOpenServiceFactory::instance();
        factory.registerCallback(QStringLiteral("getKnowledgeByPath"), [](QVariant) { return QVariant(QVariantList{}); });
        factory.registerCallback(QStringLiteral("openKnowledgeDetail"), [](QVariant) { return QVariant(); });
        ReaderScreenTest::TearDown();
    }
    // The page-area point of a page point.
    QPointF areaPoint(QPointF pagePoint) const {
        // A page point becomes a share of the page, then a length in the scaled box, and is moved
        // by the margin that centres the box and by the pan offset. With no offset, x 306 of 612
        // lands in the middle of the window at any scale. The vertical centring leaves out the
        // title bar's height.
        const PDFLogic& logic = reader();
        const QSizeF window = logic.windowSize();
        const double s = logic.scale();
        return {pagePoint.x() / logic.originalWidth() * logic.pageDisplayWidth() * s + (window.width() - logic.pageDisplayWidth() * s) / 2 + logic.offsetX(),
                pagePoint.y() / logic.originalHeight() * logic.pageDisplayHeight() * s +
                    (window.height() - PDFLogic::kTitleBarHeight - logic.pageDisplayHeight() * s) / 2 + logic.offsetY()};
    }
    void tap(QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&area(), &press);
        // A release names the left button as its cause but reports no button as still held, as Qt
        // does for a real click.
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&area(), &release);
        settle();
    }

    QString path = file("excerpt.pdf");
    db::KnowledgeData entry;
    bool stored = true;
    QList<std::int64_t> opened;
};

TEST_F(ExcerptScreenTest, MarksAreDrawnAndATapOpensTheDetailWhoseDeletionClearsThem) {
    openScreen(path, 0, QSize(900, 1000));
    const PageOverlay overlay = reader().overlay();
    ASSERT_FALSE(overlay.digestUnderlineStarts.isEmpty());
    // Bracket points are drawn in pairs, so six points are three segments.
    EXPECT_EQ(overlay.digestStartBracketPoints.size(), 6);
    shot(QStringLiteral("pdf_excerpt_marks"));

    // Dark pixels along the first underline, on the page element.
    auto* drawn = area().findChild<DrawingOnImagePage*>();
    ASSERT_NE(drawn, nullptr);
    const QImage image = drawn->grab().toImage();
    // The grabbed picture has the page element's own origin, so the area points are mapped into
    // that element before any pixel is read.
    const QPointF from = drawn->mapFrom(&area(), areaPoint(overlay.digestUnderlineStarts.first()).toPoint());
    const QPointF to = drawn->mapFrom(&area(), areaPoint(overlay.digestUnderlineEnds.first()).toPoint());
    int dark = 0;
    // Each column counts once at most: the break leaves it at the first dark pixel. Two rows above
    // and below allow for rounding, and two columns at either end are left out. More than half of
    // the columns must be dark.
    for (int x = static_cast<int>(from.x()) + 2; x < static_cast<int>(to.x()) - 2; ++x)
        for (int dy = -2; dy <= 2; ++dy)
            if (qGray(image.pixel(x, static_cast<int>(from.y()) + dy)) < 110) {
                ++dark;
                break;
            }
    EXPECT_GT(dark, (to.x() - from.x()) / 2) << "an underline row of " << to.x() - from.x() << " pixels";

    const auto* marks = dynamic_cast<const DigestMarks*>(&reader().excerptMarks());
    ASSERT_NE(marks, nullptr);
    const DigestLink hit = marks->digestLinksByPage().at(0).first();
    const QPointF inside = areaPoint({(hit.x0 + hit.x1) / 2, (hit.y0 + hit.y1) / 2});
    // The tap leads to the detail callback, which clears stored. The reader's overlay has to be
    // empty afterwards, without the document being opened again.
    tap(inside);
    EXPECT_EQ(opened, QList<std::int64_t>{1});
    EXPECT_TRUE(reader().overlay().digestUnderlineStarts.isEmpty());
    EXPECT_TRUE(reader().overlay().digestStartBracketPoints.isEmpty());
    tap(inside);
    EXPECT_EQ(opened.size(), 1) << "the deleted excerpt's place opens nothing";
}

}  // namespace
}  // namespace iw::document::test
