// The PDF reader's page-jump dialog, offscreen.

#include "controller_fixture.h"

#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/message_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace iw::document::test {
namespace {

// Saves the picture under the working directory. The folder is made first because QImage::save
// does not create it. An empty grab or a failed save fails the test, but does not stop it.
void saveShot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage image = widget->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(name)));
}

TEST_F(ControllerTest, ThePageDialogJumpsOnlyToAPageOfTheDocument) {
    const QString pdf = file("reader.pdf");
    writeReaderPdf(pdf.toStdString());
    PDFLogic& reader = openReader(pdf);
    QWidget parent;
    parent.resize(800, 600);
    parent.show();

    // Held in a QPointer, so a dialog deleted on closing reads as null instead of leaving a
    // dangling pointer.
    QPointer<ui::MessageDialog> dialog = reader.showPageDialog(&parent);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->titleLabel()->text(), iw::tr(QStringLiteral("document_tip_input_page")));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pageInputField"));
    auto* confirm = qobject_cast<QPushButton*>(dialog->confirmButton());
    ASSERT_TRUE(field && confirm);
    EXPECT_FALSE(confirm->isEnabled()) << "nothing typed";
    saveShot(dialog, QStringLiteral("pdf_page_dialog_empty"));

    // The document has three pages, so 0 and 4 are the nearest numbers outside it, and x is no
    // number at all.
    for (const char* text : {"0", "4", "x"}) {
        SCOPED_TRACE(text);
        ui::EasyFloat::instance().dismiss();
        field->setText(QString::fromLatin1(text));
        // Any text enables the button, even x; the entry is judged when it is confirmed.
        EXPECT_TRUE(confirm->isEnabled());
        confirm->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(ui::EasyFloat::instance().toasts().size(), 1u);
        EXPECT_TRUE(dialog) << "the dialog stays";
        EXPECT_EQ(reader.loadedPage(), 0);
    }
    // Removes the last refusal's toast, so that the empty list checked after the jump shows that a
    // valid page raises none.
    ui::EasyFloat::instance().dismiss();

    field->setText(QStringLiteral("2"));
    saveShot(dialog, QStringLiteral("pdf_page_dialog_filled"));
    confirm->click();
    settle();
    // The entry counts from 1, so 2 is index 1. Both values are compared: the page must be chosen
    // and also loaded.
    EXPECT_EQ(reader.currentPage(), 1);
    EXPECT_EQ(reader.loadedPage(), 1);
    EXPECT_TRUE(ui::EasyFloat::instance().toasts().empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "closed";

    // Cancel closes it; Enter confirms as the button does.
    dialog = reader.showPageDialog(&parent);
    QCoreApplication::processEvents();
    qobject_cast<QPushButton*>(dialog->cancelButton())->click();
    settle();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    dialog = reader.showPageDialog(&parent);
    QCoreApplication::processEvents();
    // Found anew in the dialog just opened; the earlier field belonged to the one that closed
    // after the jump.
    field = dialog->findChild<QLineEdit*>(QStringLiteral("pageInputField"));
    field->setText(QStringLiteral("3"));
    // Takes the same path as the button without clicking it: 3, the last page, must load as index
    // 2.
    emit field->returnPressed();
    settle();
    EXPECT_EQ(reader.loadedPage(), 2);
}

}  // namespace
}  // namespace iw::document::test
