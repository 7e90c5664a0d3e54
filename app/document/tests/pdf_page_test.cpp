// The PDF reader screen offscreen: where the layers sit, page turns by key, zoom and pan by the
// wheel and the touchpad, the menu's items and the page bar.

#include "reader_screen_fixture.h"

#include "document/doc/pdf/dialog/export_dialog.h"
#include "document/doc/utils/drawing_on_image_page.h"
#include "document/doc/widgets/popup/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace iw::document::test {
namespace {

// A document of the given number of A4 pages, each with a text line.
QString writePages(const QString& path, int count) {
    // Pages count from 0 in the reader but from 1 in their text, so index 0 reads "Page 1" and
    // writePages(path, 30) ends with "Page 30" at index 29.
    iw::test::PdfBuilder pdf;
    for (int i = 0; i < count; ++i) pdf.page(595, 842).textLine(72, 700, 18, "Page " + std::to_string(i + 1));
    pdf.write(path.toStdString());
    return path;
}

// Works out where a centred layer must lie, in the coordinates of the area below the 56 pixel
// title; that is why 56 shortens the height but is not added to y. Width and height are passed
// unscaled, since the scale is applied here. In a 1000x800 window, a 500x700 layer at scale 1
// without offset gives x = (1000 - 500) / 2 = 250 and y = (744 - 700) / 2 = 22.
QRect expectedBox(QSize window, double width, double height, const PDFLogic& logic) {
    const double scale = logic.scale();
    return QRectF((window.width() - width * scale) / 2 + logic.offsetX(),
                  (window.height() - 56 - height * scale) / 2 + logic.offsetY(), width * scale, height * scale)
        .toRect();
}

TEST_F(ReaderScreenTest, ThePageAndItsMarksSitCentredBelowTheTitle) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 2, QSize(1000, 800));
    // The reader's page index is 0-based while the bar shows it from 1, so index 2 of three pages
    // reads "3/3".
    EXPECT_EQ(reader().currentPage(), 2);
    EXPECT_EQ(page->title()->text(), QStringLiteral("reader.pdf"));
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("3/3"));
    for (const QSize size : {QSize(1000, 800), QSize(1600, 2000)}) {
        SCOPED_TRACE(size.width());
        resizeTo(size);
        // The page is loaded again for the new window size, and the layers are fetched only after
        // waitLoaded, so the boxes are compared with the sizes of this load and not those of the
        // previous round.
        startDetached(reader().loadPage(true));
        waitLoaded();
        ASSERT_NE(area().pageLayer(), nullptr);
        // The page layer and the mark layer have display sizes of their own, so each is checked
        // against its own box; both share the reader's scale and offset.
        EXPECT_EQ(area().pageLayer()->geometry(),
                  expectedBox(size, reader().pageDisplayWidth(), reader().pageDisplayHeight(), reader()));
        EXPECT_EQ(area().markLayer()->geometry(),
                  expectedBox(size, reader().displayWidth(), reader().displayHeight(), reader()));
        EXPECT_EQ(area().geometry(), QRect(0, 56, size.width(), size.height() - 56));
        shot(QStringLiteral("pdf_page_%1x%2").arg(size.width()).arg(size.height()));
    }
}

// Page turns and page loads are separate steps: the index and the bar follow each key event at
// once, while the picture waits until the turning has stopped for 200 ms.
TEST_F(ReaderScreenTest, HoldingTheRightArrowTurnsOnEveryRepeatAndLoadsOnceAfterTheLast) {
    openScreen(writePages(file("long.pdf"), 30), 0, QSize(1000, 800));
    int renders = 0;
    // Installed after the screen has opened, so the first page's own render is not counted. It
    // passes the request on to the provider, which keeps the load real while it is counted.
    reader().setPageRenderer([&renders](int page, double zoom) {
        ++renders;
        return PDFProvider::instance().getPagePixmap(page, zoom);
    });
    key(QEvent::KeyPress, Qt::Key_Right);
    for (int repeat = 1; repeat <= 20; ++repeat) {
        // The 20 repeats take 1000 ms in all, far beyond the 200 ms delay, so no render at the end
        // also proves that each turn starts the delay anew.
        advance(50);
        key(QEvent::KeyPress, Qt::Key_Right, {}, 0, true);
        // The first press already moved from 0 to 1, so repeat 1 lands on index 2 and shows
        // "3/30"; repeat 20 lands on 21 and shows "22/30".
        ASSERT_EQ(reader().currentPage(), repeat + 1);
        EXPECT_EQ(page->pageBar()->text(), QStringLiteral("%1/30").arg(repeat + 2));
    }
    key(QEvent::KeyRelease, Qt::Key_Right);
    advance(199);
    // Lets a load that came due too early run before the count is read; 199 ms without a render
    // and one more with it pin the delay to 200 ms.
    QCoreApplication::processEvents();
    EXPECT_EQ(renders, 0) << "still within the debounce";
    advance(1);
    waitLoaded();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(reader().loadedPage(), 21);

    key(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(reader().currentPage(), 21) << "a modifier held: no turn";
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(reader().currentPage(), 20);
}

TEST_F(ReaderScreenTest, ControlAndTheWheelZoomOtherKeysStopItTheWheelAlonePans) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    // Both Control keys go through the same steps. Each round zooms one notch in and one out, so
    // the second starts again from a scale of 1.0.
    for (const quint32 control : {ui::KeyTracker::leftControlKey, ui::KeyTracker::rightControlKey}) {
        SCOPED_TRACE(control);
        key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, control);
        wheel(120);
        EXPECT_DOUBLE_EQ(reader().scale(), 1.1) << "a notch up zooms in";
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
        wheel(120);
        EXPECT_DOUBLE_EQ(reader().scale(), 1.1) << "with Shift as well: nothing";
        // Control is still down when Shift goes up, so the wheel must zoom again without a new
        // press of Control: 1.1 goes back to 1.0.
        key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
        wheel(-120);
        EXPECT_DOUBLE_EQ(reader().scale(), 1.0);
        key(QEvent::KeyRelease, Qt::Key_Control, {}, control);
    }

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, ui::KeyTracker::leftControlKey);
    // A notch adds 0.1 to the scale, it does not multiply it: five notches lead from 1.0 to 1.5,
    // where factors of 1.1 would give about 1.61.
    for (int notch = 0; notch < 5; ++notch) wheel(120);
    key(QEvent::KeyRelease, Qt::Key_Control, {}, ui::KeyTracker::leftControlKey);
    ASSERT_DOUBLE_EQ(reader().scale(), 1.5);
    const double top = reader().offsetY();
    // With Control released the same wheel event pans and leaves the scale alone; a delta of -120
    // moves the offset by -12.
    wheel(-120);
    EXPECT_DOUBLE_EQ(reader().offsetY(), top - 12) << "a tenth of the delta, against the wheel";
    EXPECT_EQ(area().pageLayer()->geometry(),
              expectedBox(QSize(1000, 800), reader().pageDisplayWidth(), reader().pageDisplayHeight(), reader()));
    shot(QStringLiteral("pdf_page_zoomed"));
}

// A pinch keeps two values: the gesture scale follows the fingers (1 + 0.2 = 1.2), while the
// page's scale moves by a step of 0.1 to 1.1.
TEST_F(ReaderScreenTest, APinchZoomsByItsScaleAndPansOnlyWhileZoomed) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    gesture(Qt::PanNativeGesture, 0, QPointF(0, 30));
    EXPECT_DOUBLE_EQ(reader().offsetY(), 0) << "no pan at the fit";

    gesture(Qt::ZoomNativeGesture, 0.2);
    EXPECT_DOUBLE_EQ(reader().gestureScale(), 1.2);
    EXPECT_DOUBLE_EQ(area().gestureBase(), 1.2);
    EXPECT_DOUBLE_EQ(reader().scale(), 1.1) << "the offset (0, -20) zooms in a step";
    const double top = reader().offsetY();
    // A touchpad pan moves the page by its full delta, -10 for -10, unlike the wheel, which moves
    // it by a tenth.
    gesture(Qt::PanNativeGesture, 0, QPointF(0, -10));
    EXPECT_DOUBLE_EQ(reader().offsetY(), top - 10);
}

TEST_F(ReaderScreenTest, TheMenuOpensUnderItsButtonAndAnItemActsOnceTheMenuIsGone) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    QCursor::setPos(page->mapToGlobal(QPoint(500, 600)));  // the pointer over the page, not the menu
    page->menuButton()->click();
    auto* menu = page->findChild<ui::PopupMenuRoute*>();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const ui::PopupMenuProItemState* entry : menu->entries()) {
        EXPECT_EQ(entry->height(), 48);
        // The cast is unchecked, so every entry of this menu must hold a PopupMenuItemWidget; an
        // entry with other content needs its own branch here.
        const auto* content = static_cast<PopupMenuItemWidget*>(entry->content());
        EXPECT_EQ(content->icon()->size(), QSize(24, 24));
        EXPECT_EQ(content->label()->font().pixelSize(), 16);
        EXPECT_EQ(content->label()->font().weight(), QFont::Normal);
        titles.append(content->label()->text());
    }
    EXPECT_EQ(titles, (QStringList{iw::tr(QStringLiteral("txt_page_jump")), iw::tr(QStringLiteral("document_export_export"))}));
    // The button's position is mapped to the page, as its own geometry is relative to its parent.
    const QRect button(page->menuButton()->mapTo(page.get(), QPoint(0, 0)), page->menuButton()->size());
    EXPECT_EQ(menu->card()->geometry().top(), button.top() + 48) << "the anchor is the button moved 48 down";
    EXPECT_EQ(menu->card()->geometry().right(), button.right()) << "near the right edge: right edges meet";
    shot(QStringLiteral("pdf_page_menu"));

    menu->entries()[0]->handleTap();
    EXPECT_FALSE(menu->isVisible()) << "closed before the page jump opens";
    auto* jump = page->findChild<ui::MessageDialog*>();
    ASSERT_NE(jump, nullptr);
    EXPECT_TRUE(jump->isVisible());
    // The search covers all descendants, so this also proves that the menu did not end up inside
    // the dialog.
    EXPECT_EQ(jump->findChild<ui::PopupMenuRoute*>(), nullptr);
    jump->reject();
}

TEST_F(ReaderScreenTest, TheMenuExportsAnExistingFileAndToastsForAGoneOne) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 0, QSize(1000, 800));
    // The items are taken once and the same callback is run twice, before and after the file is
    // removed, so the file must be looked up at the tap and not when the menu is built.
    const QList<ui::PopupMenuProItem> items = page->_getPopupItems(page.get());
    ASSERT_EQ(items.size(), 2);

    items[1].onTap();
    QCoreApplication::processEvents();
    auto* exporting = page->findChild<WindowsExportDialog*>();
    ASSERT_NE(exporting, nullptr);
    // Closes the first dialog, so that a visible one at the end could only come from the second
    // tap.
    exporting->reject();
    QCoreApplication::processEvents();

    ASSERT_TRUE(QFile::remove(pdf));
    items[1].onTap();
    QCoreApplication::processEvents();
    // The toast's text has its spaces removed, so the expected translation is stripped the same
    // way.
    EXPECT_EQ(lastToast().text, iw::tr(QStringLiteral("txt_export_error_file_update")).remove(QLatin1Char(' ')));
    // A closed dialog may still be a child of the page, so visibility is checked rather than
    // absence.
    for (const WindowsExportDialog* dialog : page->findChildren<WindowsExportDialog*>()) EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ReaderScreenTest, ThePageBarTextOpensThePageEntryDialog) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    openScreen(pdf, 2, QSize(1000, 800));
    ASSERT_EQ(page->pageBar()->text(), QStringLiteral("3/3"));
    QTest::mouseClick(page->pageBar()->label(), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* dialog = page->findChild<ui::MessageDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pageInputField"));
    ASSERT_NE(field, nullptr);
    shot(QStringLiteral("pdf_page_bar_dialog"), dialog);
    // The entry counts from 1, so "0" and "4" are the nearest values outside the range 1 to 3 of
    // this document.
    for (const char* text : {"0", "4"}) {
        SCOPED_TRACE(text);
        // Takes away the toast of the previous entry; otherwise the one for "0" could pass for the
        // answer to "4".
        ui::EasyFloat::instance().dismiss();
        field->setText(QString::fromLatin1(text));
        qobject_cast<QPushButton*>(dialog->confirmButton())->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(lastToast().text, iw::tr(QStringLiteral("document_invaild_page")).remove(QLatin1Char(' ')));
        EXPECT_TRUE(dialog->isVisible());
    }
    // The dialog stayed open after the refused entries, so the same field takes the valid one,
    // which turns from page 3 to page 1.
    field->setText(QStringLiteral("1"));
    qobject_cast<QPushButton*>(dialog->confirmButton())->click();
    waitLoaded();
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("1/3"));
}

}  // namespace
}  // namespace iw::document::test
