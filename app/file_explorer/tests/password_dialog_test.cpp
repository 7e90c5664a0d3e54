// The file browser's password dialog over an encrypted document, offscreen.

#include "file_explorer/dialog/password_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"
#include "native_library/thread_library.h"
#include "note_fixture/temp_folder.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::file_explorer {
namespace {

// Drives the password dialog from typing to answer against a real encrypted PDF. The fixture
// writes a plain file, encrypts it with this password and loads it into the shared document
// provider; each dialog then runs as a coroutine whose answer lands in the fixture. The test types
// and clicks while that coroutine is suspended, so it must wait for the finished flag before it
// reads the answer.
const QString kPassword = QStringLiteral("export-key");

int toastCount() { return static_cast<int>(ui::EasyFloat::instance().toasts().size()); }

class FilePasswordDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        const std::string plain = folder.file("plain.pdf");
        iw::test::PdfBuilder().page(595, 842).textLine(72, 700, 14, "Secret").write(plain);
        iw::test::writeEncryptedPdf(plain, folder.file("locked.pdf"), kPassword.toStdString());
        ASSERT_TRUE(provider().loadDocument(QString::fromStdString(folder.file("locked.pdf"))));
        parent.resize(800, 600);
        parent.show();
    }
    void TearDown() override {
        provider().clearMuPDF();
        ui::EasyFloat::instance().dismiss();
        setNativeLibraryFolder({});
    }
    static document::PDFProvider& provider() { return document::PDFProvider::instance(); }

    // Shows the dialog; the answer arrives in result once it closes.
    void show(PasswordDialog& dialog) {
        // One test shows two dialogs in turn. Left true from the first, the flag would end the
        // second wait at once and the old answer would be compared.
        done = false;
        // The lambda captures nothing on purpose of lifetime: the closure is a temporary that dies
        // with this statement, while the coroutine frame lives on and keeps its parameters. These
        // are references, so the dialog and the fixture must outlive the answer.
        [](PasswordDialog& shown, QWidget* over, std::optional<QString>& answer, bool& finished) -> QCoro::Task<> {
            answer = co_await shown.show(over);
            finished = true;
        }(dialog, &parent, result, done);
        QCoreApplication::processEvents();
        ASSERT_NE(dialog.dialog(), nullptr);
    }

    iw::test::TempFolder folder;
    QWidget parent;
    std::optional<QString> result;
    bool done = false;
};

TEST_F(FilePasswordDialogTest, AnswersTheAcceptedTextAndNoneOnCancel) {
    PasswordDialog accepting(provider());
    show(accepting);
    auto* confirm = qobject_cast<QPushButton*>(accepting.dialog()->confirmButton());
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(accepting.field()->maxLength(), 20);
    QTest::keyClick(accepting.field(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(toastCount(), 1) << "Enter on an empty field submits it and the document refuses it";
    QTest::keyClicks(accepting.field(), kPassword);
    // click() does nothing on a disabled button, so a confirmed answer also proves that typing
    // enabled it.
    confirm->click();
    ASSERT_TRUE(iw::test::waitUntil([this] { return done; }));
    EXPECT_EQ(result, kPassword);

    PasswordDialog cancelled(provider());
    show(cancelled);
    QTest::keyClicks(cancelled.field(), QStringLiteral("typed"));
    qobject_cast<QPushButton*>(cancelled.dialog()->cancelButton())->click();
    ASSERT_TRUE(iw::test::waitUntil([this] { return done; }));
    // The typed text must not leak into the answer: cancelling gives no value, not "typed".
    EXPECT_EQ(result, std::nullopt);
}

}  // namespace
}  // namespace iw::file_explorer
