// The readers' page bars and their page-entry dialogs, offscreen.

#include "paged_reader_fixture.h"
#include "reader_screen_fixture.h"

#include "document/doc/pdf/page_bar.h"
#include "document/doc/reader/page_entry_dialog.h"
#include "document/doc/reader/reader_page_bar.h"

#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/message_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace iw::document::test {
namespace {

// Typed numbers run from 1 to 120 and page indexes from 0 to 119.
constexpr int kTotal = 120;

// An entry is turned into an index and held within the book: 57 gives 56, while 0 goes to the
// first page and 121 to the last. A number too long for an integer type also goes to the last
// page, and an empty entry gives no page at all.
TEST(PageEntryDialog, EntriesOutsideTheBookGoToItsFirstOrLastPage) {
    const struct {
        const char* text;
        std::optional<int> page;  // 0-based
    } rows[] = {
        {"0", 0}, {"1", 0}, {"57", 56}, {"120", 119}, {"121", 119}, {"", std::nullopt},
        {"123456789012345678901234567890", 119},
    };
    for (const auto& row : rows) EXPECT_EQ(PageEntryDialog::pageOf(QString::fromLatin1(row.text), kTotal), row.page) << row.text;
}

TEST_F(PagedReaderTest, TheComicBarsDialogMovesTheReaderAndCloses) {
    iw::test::CbzBuilder comic;
    for (int i = 0; i < kTotal; ++i) comic.page(4, 4, 0x808080);
    comic.write(folder_.file("long.cbz"));
    other::OtherLogic& reader = openOther(file("long.cbz"));
    ASSERT_TRUE(shown(reader));
    QWidget window;
    window.resize(800, 600);
    auto* bar = new ReaderPageBar(reader, &window);
    // The bar shows numbers from 1, the reader counts from 0.
    bar->setPages(reader.currentPage() + 1, reader.pageCount());
    window.show();

    // QPointer turns null when the dialog is deleted, so the checks below hold whether closing
    // hides the dialog or destroys it.
    QPointer<PageEntryDialog> dialog = bar->openPageEntry();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog && dialog->isVisible());
    // Emitting the signal stands for the Enter key, with no need for keyboard focus offscreen.
    emit dialog->field()->returnPressed();
    settle();
    EXPECT_TRUE(dialog && dialog->isVisible()) << "empty: stays open";
    dialog->field()->setText(QStringLiteral("57"));
    emit dialog->field()->returnPressed();
    // Waits until the page loaded is the current one and has an image, as the jump is rendered
    // asynchronously.
    ASSERT_TRUE(shown(reader));
    settle();
    EXPECT_EQ(reader.currentPage(), 56);
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "closed";
}

// The comic bar's dialog moves an entry outside the book to the nearest end; this one must stay
// open, show a toast and leave the page alone.
TEST_F(ReaderScreenTest, ThePdfBarsDialogRefusesPagesOutsideItsTotal) {
    iw::test::PdfBuilder pdf;
    for (int i = 0; i < kTotal; ++i) pdf.page(200, 300);
    pdf.write(folder_.file("long.pdf"));
    openScreen(file("long.pdf"), 0, QSize(800, 600));
    // Needs this->, because the local variable already hides the member function of the same name
    // in its own initializer.
    PDFLogic& reader = this->reader();
    pdf::PageBar* bar = page->pageBar();
    ASSERT_EQ(bar->total(), kTotal);

    QPointer<ui::MessageDialog> dialog = bar->openPageEntry();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pageInputField"));
    auto* confirm = qobject_cast<QPushButton*>(dialog->confirmButton());
    ASSERT_TRUE(field && confirm);
    EXPECT_FALSE(confirm->isEnabled()) << "until a digit";
    // The nearest numbers outside 1 to 120, one on either side.
    for (const char* text : {"0", "121"}) {
        // Clears the toast of the previous entry, so that the count of one below belongs to this
        // entry.
        ui::EasyFloat::instance().dismiss();
        field->setText(QString::fromLatin1(text));
        confirm->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui::EasyFloat::instance().toasts().size(), 1u) << text;
        EXPECT_TRUE(dialog) << text;
        EXPECT_EQ(reader.currentPage(), 0) << text;
    }
    ui::EasyFloat::instance().dismiss();
    // Cancel empties the field as it closes.
    qobject_cast<QPushButton*>(dialog->cancelButton())->click();
    // Read before settle(), because field is a plain pointer and does not notice if the closed
    // dialog is deleted.
    EXPECT_TRUE(field->text().isEmpty());
    settle();

    dialog = bar->openPageEntry();
    QCoreApplication::processEvents();
    // Looked up again, since the earlier pointer belongs to the dialog that was cancelled.
    field = dialog->findChild<QLineEdit*>(QStringLiteral("pageInputField"));
    EXPECT_TRUE(field->text().isEmpty()) << "reopened empty";
    field->setText(QStringLiteral("57"));
    qobject_cast<QPushButton*>(dialog->confirmButton())->click();
    settle();
    // The loaded page is checked, not just the current index, so the jump has to have been carried
    // through: 57 is index 56.
    EXPECT_EQ(reader.loadedPage(), 56);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

}  // namespace
}  // namespace iw::document::test
