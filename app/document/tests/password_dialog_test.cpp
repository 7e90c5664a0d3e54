// The reader's password dialog over an encrypted document, offscreen.

#include "reader_screen_fixture.h"

#include "document/doc/pdf/dialog/password_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "test_support/log_tail.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace iw::document::test {
namespace {

// Used to encrypt the document, to unlock it, and at the end to search the log for it.
const QString kPassword = QStringLiteral("open-sesame");

// The three pointers are null until openLocked has run. They point to children of the page, which
// owns them, so they must not be used once the dialog has closed.
class PasswordDialogTest : public ReaderScreenTest {
protected:
    // The screen of an encrypted document, waiting with its dialog.
    void openLocked() {
        // The encrypted document is made from a plain one, which therefore has to be written
        // first.
        const std::string plain = file("plain.pdf").toStdString();
        writeReaderPdf(plain);
        iw::test::writeEncryptedPdf(plain, file("locked.pdf").toStdString(), kPassword.toStdString());
        window = QSize(1000, 800);
        // The dependencies must be registered before the page that uses them is built.
        PDFBinding().dependencies();
        page = std::make_unique<PDFPage>(file("locked.pdf"), 0);
        page->resize(window.toSize());
        page->show();
        // The dialog appears some time after the page is shown, so it is looked up again on each
        // poll, and the condition stores it when found. On a timeout ASSERT leaves this helper
        // only, not the calling test.
        ASSERT_TRUE(iw::test::waitUntil([this] { return (dialog = page->findChild<ui::MessageDialog*>()) != nullptr; }));
        QCoreApplication::processEvents();
        field = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        confirm = qobject_cast<QPushButton*>(dialog->confirmButton());
        ASSERT_TRUE(field && confirm);
    }

    ui::MessageDialog* dialog = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* confirm = nullptr;
};

TEST_F(PasswordDialogTest, AWrongPasswordKeepsTheDialogTheRightOneOpensTheDocument) {
    const iw::test::LogTail log;
    openLocked();
    EXPECT_EQ(dialog->titleLabel()->text(), iw::tr(QStringLiteral("document_enter_password")));
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(confirm->isEnabled());
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << "the back key does not close it";

    QTest::keyClicks(field, QStringLiteral("wrong"));
    shot(QStringLiteral("pdf_password_dialog"), dialog);
    confirm->click();
    QCoreApplication::processEvents();
    // The toast's text carries no spaces, so the expected translation has its own removed before
    // the comparison.
    EXPECT_EQ(lastToast().text, iw::tr(QStringLiteral("document_password_error")).remove(QLatin1Char(' ')));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("wrong")) << "the text stays";

    // Replaces the wrong text that was kept in the field; Return must then submit just as the
    // confirm button does.
    field->setText(kPassword);
    QTest::keyClick(field, Qt::Key_Return);
    waitLoaded();
    EXPECT_EQ(reader().documentPassword(), kPassword);
    EXPECT_EQ(reader().loadedPage(), 0);
    EXPECT_FALSE(reader().pageImage().isNull());
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<PasswordDialogController>()) << "gone with the dialog";
    // Runs after both attempts, so it covers what was logged while the dialog was open and while
    // the document was loading.
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
}

TEST_F(PasswordDialogTest, TheFieldTakesTwentyCharactersAndItsClearIconDisablesConfirm) {
    openLocked();
    // Types 21 letters one by one; the field keeps a to t and ignores the u.
    QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstu"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefghijklmnopqrst")) << "the 21st has no effect";
    EXPECT_TRUE(confirm->isEnabled());
    auto* clear = field->findChild<QAction*>(QStringLiteral("passwordClear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_FALSE(clear->isVisible()) << "shown only while the field holds text";
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(confirm->isEnabled());
    // A submitted wrong password would show a toast, so the empty toast below proves that nothing
    // was submitted.
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lastToast().text.isEmpty()) << "Enter on an empty field submits nothing";
}

TEST_F(PasswordDialogTest, CancelClosesTheReader) {
    openLocked();
    // The spy has to exist before the click, or a signal sent during the click would go uncounted.
    QSignalSpy closing(page->logic().get(), &PDFLogic::closeRequested);
    qobject_cast<QPushButton*>(dialog->cancelButton())->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return closing.count() == 1; }));
    EXPECT_FALSE(reader().isReady());
    // Cancelling must leave the reader neither ready nor holding a password.
    EXPECT_TRUE(reader().documentPassword().isEmpty());
}

}  // namespace
}  // namespace iw::document::test
