// The standard dialog's texts, geometry and presses, shown through the modal presenter.

#include "lib_base/interface_locale.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

// With word wrap the label's height depends on the width it gets, so the dialog can size its
// content area only for a known width.
QLabel* wrappedText(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Gives null for a null widget or one that is no button, so use it where the dialog is known to
// have a real button there.
QAbstractButton* button(QWidget* widget) { return qobject_cast<QAbstractButton*>(widget); }

// What the awaiting caller of showDialog received, if anything yet.
struct Presented {
    // Kept apart from result because an empty result is also a valid answer: it is what a dialog
    // closed without a choice gives.
    bool settled = false;
    std::optional<bool> result;
};

// The task starts running at the call and goes on until showDialog suspends it, so the dialog is
// already open when the caller gets the task back. The coroutine keeps a reference to out, which
// must therefore outlive the wait.
QCoro::Task<> present(QWidget* parent, QDialog* dialog, Dismissible dismissible, Presented& out) {
    out.result = co_await showDialog(parent, dialog, dismissible);
    // Set after the result, so a test that sees settled can rely on the value.
    out.settled = true;
}

class MessageDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests compare button texts in English, so the language must not come from the
        // machine they run on.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        window_.resize(800, 600);
        window_.show();
    }
    // A dialog still open ends its wait now, while presented_ is still there.
    void TearDown() override {
        // Direct children are enough: a dialog nested in another is deleted along with it, and
        // listing both would delete it twice.
        qDeleteAll(window_.findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
        nextTurn();
    }

    // Opens the dialog over the window; the returned task must stay alive while it is open.
    QCoro::Task<> open(QDialog* dialog, Dismissible dismissible = Dismissible::Yes) {
        return present(&window_, dialog, dismissible, presented_);
    }

    // The presenter hands the result over on the next turn of the event loop.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }

    QWidget window_;
    // Shared by the dialogs of one test, so a loop that opens several resets it before each. It is
    // destroyed before window_, so a dialog deleted only with the window would answer into a dead
    // object.
    Presented presented_;
};

TEST_F(MessageDialogTest, EmptyTextsFallBackToTheTranslatedPromptCancelAndOk) {
    const struct {
        const char* name;
        MessageDialogOptions options;
        QString title, cancel, confirm;
    } rows[] = {
        {"defaults", {}, QStringLiteral("Prompt"), QStringLiteral("Cancel"), QStringLiteral("OK")},
        {"given", {.title = QStringLiteral("Delete"), .cancelText = QStringLiteral("Keep"), .confirmText = QStringLiteral("Delete it")},
         QStringLiteral("Delete"), QStringLiteral("Keep"), QStringLiteral("Delete it")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // This dialog is not shown and gets no parent, so the test owns it and deletes it.
        std::unique_ptr<MessageDialog> dialog(messageDialog(wrappedText(QStringLiteral("Body")), row.options));
        ASSERT_NE(dialog->titleLabel(), nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), row.title);
        EXPECT_EQ(button(dialog->cancelButton())->text(), row.cancel);
        EXPECT_EQ(button(dialog->confirmButton())->text(), row.confirm);
    }
}

TEST_F(MessageDialogTest, TallContentScrollsInsideTheFixedAreaAndTheButtonsShareTheRow) {
    QStringList lines;
    // Eighty lines are far higher than the 360 pixels the area may take.
    for (int line = 0; line < 80; ++line) lines << QStringLiteral("Line %1").arg(line);
    auto* dialog = messageDialog(wrappedText(lines.join(QLatin1Char('\n'))));
    const QCoro::Task<> shown = open(dialog);
    ASSERT_TRUE(dialog->isVisible());

    // The dialog is 360 wide with a margin of 24 on both sides: 360 - 2 * 24 = 312.
    EXPECT_EQ(dialog->contentArea()->width(), 312);
    EXPECT_EQ(dialog->contentArea()->height(), 360);
    EXPECT_EQ(dialog->contentArea()->x(), 24);
    EXPECT_GT(dialog->contentArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(dialog->buttonRow()->height(), 74);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the - 1.
    EXPECT_EQ(dialog->buttonRow()->geometry().bottom(), dialog->height() - 1) << "the buttons stay visible";

    const QRect cancel = dialog->cancelButton()->geometry();
    const QRect confirm = dialog->confirmButton()->geometry();
    EXPECT_EQ(cancel.height(), 42);
    EXPECT_EQ(confirm.height(), 42);
    // The two buttons share the 312 pixels less a gap of 12, so each is 150 wide.
    EXPECT_EQ(cancel.width(), confirm.width());
    EXPECT_EQ(cancel.left(), 24);
    // QRect::right() is the last column inside, so the gap needs the - 1: cancel covers 24 to 173,
    // confirm starts at 186, and 186 - 173 - 1 = 12.
    EXPECT_EQ(confirm.left() - cancel.right() - 1, 12);
    EXPECT_EQ(dialog->buttonRow()->width() - confirm.right() - 1, 24);
    // Centred in the row: (74 - 42) / 2 leaves 16 above and below.
    EXPECT_EQ(cancel.top(), (74 - 42) / 2);
}

// A text set after the dialog is built (a progress figure) grows the area with it; only content
// higher than the largest area scrolls.
TEST_F(MessageDialogTest, TheAreaFollowsContentThatChangesAfterItOpens) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // Without margins the height of the content comes from the two labels and the layout's spacing
    // alone.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrappedText(QStringLiteral("Importing")));
    // The empty label already takes the height of one line, so a first figure of one line must
    // leave the area as it is.
    auto* late = wrappedText(QString());
    column->addWidget(late);
    auto* dialog = messageDialog(body);
    const QCoro::Task<> shown = open(dialog);
    // The height with one line in the late label, against which each row is measured.
    const int before = dialog->contentArea()->height();

    // The last row goes back to one line after sixty, so it also shows that the area shrinks again
    // and the scroll bar goes away.
    const struct {
        const char* name;
        int lines;
        bool scrolls;
    } rows[] = {{"a figure", 1, false}, {"a few lines", 4, false}, {"more than the area holds", 60, true}, {"a figure again", 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList lines;
        // arg() replaces %1 and leaves the lone percent sign, giving "0 %", "1 %" and so on.
        for (int line = 0; line < row.lines; ++line) lines << QStringLiteral("%1 %").arg(line);
        late->setText(lines.join(QLatin1Char('\n')));
        // The new text takes effect through posted layout events, so these must run before the
        // heights are read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->contentArea()->height() > before, row.lines > 1) << "an empty line is one line high already";
        EXPECT_LE(dialog->contentArea()->height(), MessageDialog::kMaxContentHeight);
        EXPECT_EQ(dialog->contentArea()->verticalScrollBar()->isVisible(), row.scrolls);
        EXPECT_EQ(dialog->contentArea()->verticalScrollBar()->maximum() > 0, row.scrolls);
    }
}

TEST_F(MessageDialogTest, WithoutCancelTheConfirmButtonFillsTheRowAlone) {
    auto* dialog = messageDialog(wrappedText(QStringLiteral("Short")), {.showCancel = false});
    const QCoro::Task<> shown = open(dialog);

    // Without a cancel button the accessor gives null, so code that uses it must check first.
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    // The confirm button takes both shares and the gap: 150 + 12 + 150 = 312.
    EXPECT_EQ(dialog->confirmButton()->geometry(), QRect(24, 16, 312, 42));
    EXPECT_LT(dialog->contentArea()->height(), 360);
}

TEST_F(MessageDialogTest, APressClosesWithItsResultAndThenCallsItsHandler) {
    const struct {
        const char* name;
        bool confirm;
    } rows[] = {{"confirm", true}, {"cancel", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the answer of the row before, which would otherwise pass for this one's.
        presented_ = {};
        // Stays empty when the handler does not run, so the comparison with false below proves
        // both that it ran and that the dialog was hidden by then.
        std::optional<bool> handlerSawVisible;
        // Declared ahead of the handler, which captures it by reference and reads it at the press,
        // when it has been assigned. A QPointer also turns null if the dialog is deleted.
        QPointer<MessageDialog> dialog;
        const DialogHandler handler = [&] {
            handlerSawVisible = dialog->isVisible();
        };
        // Both buttons get the same handler, so the result alone tells which one was pressed.
        dialog = messageDialog(wrappedText(QStringLiteral("Body")), {.onCancel = handler, .onConfirm = handler});
        const QCoro::Task<> shown = open(dialog);

        QTest::mouseClick(row.confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        nextTurn();
        EXPECT_TRUE(presented_.settled);
        EXPECT_EQ(presented_.result, std::optional<bool>(row.confirm));
        EXPECT_EQ(handlerSawVisible, std::optional<bool>(false)) << "the handler runs after the dialog closed";
    }
}

TEST_F(MessageDialogTest, WithOverrideButtonAPressOnlyCallsTheHandlerAndTheDialogStaysOpen) {
    const struct {
        const char* name;
        bool withHandler;
    } rows[] = {{"with onConfirm", true}, {"without onConfirm", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        presented_ = {};
        int calls = 0;
        // With overrideButton set, the press no longer closes the dialog, with or without a
        // handler; closing is up to the caller.
        MessageDialogOptions options{.overrideButton = true};
        if (row.withHandler) options.onConfirm = [&] { ++calls; };
        auto* dialog = messageDialog(wrappedText(QStringLiteral("Body")), std::move(options));
        const QCoro::Task<> shown = open(dialog);

        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        nextTurn();
        EXPECT_EQ(calls, row.withHandler ? 1 : 0);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(presented_.settled);
        // The press left the dialog open, so the test closes it; the empty result given here is
        // what the waiting caller receives.
        closeDialog(dialog, std::nullopt);
        nextTurn();
        EXPECT_TRUE(presented_.settled);
        EXPECT_EQ(presented_.result, std::nullopt);
    }
}

TEST_F(MessageDialogTest, ACustomConfirmButtonTakesThePlaceUnchanged) {
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setStyleSheet(QStringLiteral("color: red;"));
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    // The dialog takes the button over as a child of its row, but leaves text, style and
    // connections as the caller made them.
    auto* dialog = messageDialog(wrappedText(QStringLiteral("Body")), {.confirmButton = save});
    const QCoro::Task<> shown = open(dialog);

    EXPECT_EQ(dialog->confirmButton(), save);
    EXPECT_EQ(save->parentWidget(), dialog->buttonRow());
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    EXPECT_EQ(save->styleSheet(), QStringLiteral("color: red;"));
    QTest::mouseClick(save, Qt::LeftButton);
    nextTurn();
    // The caller's own connection fired once, and the dialog added no closing of its own to the
    // press.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(dialog->isVisible()) << "the caller's control handles its own presses";
    EXPECT_FALSE(presented_.settled);
    // The value handed to closeDialog reaches the awaiting caller, just as a built-in button's
    // result does.
    closeDialog(dialog, true);
    nextTurn();
    EXPECT_EQ(presented_.result, std::optional<bool>(true));
}

TEST_F(MessageDialogTest, EscClosesOnlyADismissibleDialogAndGivesNoResult) {
    const struct {
        const char* name;
        Dismissible dismissible;
    } rows[] = {{"not dismissible", Dismissible::No}, {"dismissible", Dismissible::Yes}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        presented_ = {};
        auto* dialog = messageDialog(wrappedText(QStringLiteral("Body")));
        const QCoro::Task<> shown = open(dialog, row.dismissible);

        // The button does not use Esc, so the key event travels up to the dialog, as it does for a
        // user with the focus on a button.
        QTest::keyClick(dialog->confirmButton(), Qt::Key_Escape);
        nextTurn();
        const bool closes = row.dismissible == Dismissible::Yes;
        EXPECT_EQ(dialog->isVisible(), !closes);
        EXPECT_EQ(presented_.settled, closes);
        // Empty in both rows, for different reasons: one dialog is still waiting, the other was
        // dismissed. The check of settled tells them apart.
        EXPECT_EQ(presented_.result, std::nullopt);
        if (!closes) closeDialog(dialog, false);
    }
}

// A dialog of the caller's own: the widgets from top to bottom, in one column.
QDialog* ownDialog(std::initializer_list<QWidget*> column) {
    auto* dialog = new QDialog;
    auto* layout = new QVBoxLayout(dialog);
    // The stretch is the layout's first item and holds no widget, so a search for the heading has
    // to skip it to reach the first widget.
    layout->addStretch();
    for (QWidget* widget : column) layout->addWidget(widget);
    return dialog;
}

// A title row: an icon label without text, then the heading, then a button.
QWidget* titleRow(const QString& heading) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* icon = new QLabel;
    // A label with a pixmap has an empty text, so the heading is not simply the first label in the
    // row.
    icon->setPixmap(QPixmap(16, 16));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(heading));
    layout->addWidget(new QPushButton(QStringLiteral("x")));
    return row;
}

// The window a window manager frames: titled with what the dialog is (its title, else the
// heading at its top, else the "Prompt" fallback), never minimised or maximised, closable from
// the frame only when dismissible.
TEST_F(MessageDialogTest, TheFramedWindowIsTitledAndHasNoMinimiseOrMaximise) {
    ObservableBool valid;
    const struct {
        const char* name;
        // The dialogs are all built with the table, before the loop starts, and are then opened
        // and closed one at a time.
        QDialog* dialog;
        Dismissible dismissible;
        QString title;
    } rows[] = {
        {"titled, dismissible", messageDialog(wrappedText(QStringLiteral("Body")), {.title = QStringLiteral("Delete file")}),
         Dismissible::Yes, QStringLiteral("Delete file")},
        {"untitled field dialog", messageDialog2(new QLineEdit, &valid, {}, {}, QString()), Dismissible::No, QStringLiteral("Prompt")},
        {"a heading label on top", ownDialog({new QLabel(QStringLiteral("New Digest")), new QLabel(QStringLiteral("Body"))}),
         Dismissible::Yes, QStringLiteral("New Digest")},
        {"a title row on top", ownDialog({titleRow(QStringLiteral("Export")), new QLabel(QStringLiteral("Body"))}), Dismissible::No,
         QStringLiteral("Export")},
        {"no label on top", ownDialog({new QPushButton(QStringLiteral("2027")), new QLabel(QStringLiteral("Body"))}), Dismissible::Yes,
         QStringLiteral("Prompt")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QCoro::Task<> shown = open(row.dialog, row.dismissible);
        const Qt::WindowFlags flags = row.dialog->windowFlags();
        EXPECT_EQ(row.dialog->windowTitle(), row.title);
        // Qt::Dialog shares bits with other window types, so the type is masked out and compared
        // whole; testing a single bit would also match a plain window.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The frame's close button is a way to dismiss, so it must follow the same choice as Esc.
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), row.dismissible == Dismissible::Yes);
        // Window modality blocks the parent window and those above it, while unrelated windows of
        // the program stay usable.
        EXPECT_EQ(row.dialog->windowModality(), Qt::WindowModal);
        closeDialog(row.dialog, std::nullopt);
        nextTurn();
    }
}

TEST_F(MessageDialogTest, TheParentGoingAwayEndsTheWaitWithoutResult) {
    // A separate window on the heap, since the fixture's own window is a member and cannot be
    // deleted here.
    auto* parent = new QWidget;
    parent->show();
    const QCoro::Task<> shown = present(parent, messageDialog(wrappedText(QStringLiteral("Body"))), Dismissible::No, presented_);
    // Takes the open dialog along as its child. The caller must still get its answer, even though
    // this dialog is not dismissible, or it would wait for ever.
    delete parent;
    nextTurn();
    EXPECT_TRUE(presented_.settled);
    EXPECT_EQ(presented_.result, std::nullopt);
}

TEST_F(MessageDialogTest, TheFieldDialogFollowsItsFlagAndLeavesClosingToItsHandlers) {
    // Starts false, so the confirm button must be disabled from the first moment and not just
    // after a change.
    ObservableBool valid(false);
    int cancels = 0;
    int confirms = 0;
    // An empty title means no title label at all, unlike messageDialog, which falls back to
    // "Prompt".
    auto* dialog = messageDialog2(new QLineEdit, &valid, [&] { ++cancels; }, [&] { ++confirms; }, QString());
    const QCoro::Task<> shown = open(dialog);

    EXPECT_EQ(dialog->titleLabel(), nullptr);
    EXPECT_EQ(button(dialog->cancelButton())->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(button(dialog->confirmButton())->text(), QStringLiteral("OK"));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    // The button follows the flag in both directions and at once, without a turn of the event
    // loop.
    valid.setValue(true);
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    valid.setValue(false);
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    valid.setValue(true);

    // Both buttons can be pressed in a row because neither press closes this dialog; each handler
    // runs once.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    nextTurn();
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(presented_.settled);

    // Not shown, so the test owns it. It is declared after the flag it watches and is therefore
    // destroyed before it.
    std::unique_ptr<MessageDialog> titled(messageDialog2(new QLineEdit, &valid, {}, {}, QStringLiteral("Go to page")));
    ASSERT_NE(titled->titleLabel(), nullptr);
    EXPECT_EQ(titled->titleLabel()->text(), QStringLiteral("Go to page"));
    closeDialog(dialog, std::nullopt);
}

TEST_F(MessageDialogTest, SavesAPictureOfADialogWithTitleTwoLinesAndBothButtons) {
    auto* dialog = messageDialog(wrappedText(QStringLiteral("Delete \"Meeting notes\" from this computer?\nThe copy on the tablet stays.")),
                                 {.title = QStringLiteral("Delete file"), .confirmText = QStringLiteral("Delete")});
    const QCoro::Task<> shown = open(dialog);

    // The picture goes below the working directory of the test run; mkpath also succeeds when the
    // folder is there already.
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/message_dialog.png");
    ASSERT_TRUE(dialog->grab().save(file));
    // The picture is in device pixels and the dialog in logical ones: at a ratio of 2, a dialog
    // 360 wide gives a picture 720 wide.
    EXPECT_EQ(QImage(file).size(), dialog->size() * dialog->devicePixelRatio());
    closeDialog(dialog, std::nullopt);
}

}  // namespace
}  // namespace iw::ui
