// The knowledge screens' small pieces: the author dialog's answers, the list's keys and the
// frosted panel.

#include "knowledge_base/components/author_edit_dialog.h"
#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/components/list_shortcuts.h"

#include "lib_base/ui/message_dialog.h"

#include "test_support/wait_until.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

// `settled` is separate because an empty `value` is itself a valid answer and can't tell "not yet"
// from "none".
struct AuthorAnswer {
    bool settled = false;
    std::optional<QString> value;
};

// The author is taken by value so that it lives in the coroutine's frame across the wait; `out` is
// a reference and must outlive the task.
QCoro::Task<> askAuthor(QWidget* parent, QString author, AuthorAnswer& out) {
    out.value = co_await AuthorEditDialog::show(parent, std::move(author));
    // Set last, so whoever sees it finds the value in place.
    out.settled = true;
}

TEST(AuthorEditDialog, ConfirmFollowsTheChangeAndAnswersTheTrimmedTextOrNone) {
    struct Row {
        const char* name;
        QString author;
        QString typed;
        bool confirmEnabled;
        // None means that nothing is to be changed, while an empty string means that the author is
        // to be removed.
        std::optional<QString> answer;
        bool byEnter = false;  // Enter in the field in place of a click on OK
    };
    // Confirm follows the raw text, the answer the trimmed one: "A " differs from "A" and enables
    // OK, but trims back to "A" and so answers none.
    const Row rows[] = {
        {"a trailing space enables confirm but trims back to the author", QStringLiteral("A"), QStringLiteral("A "), true, std::nullopt},
        {"cleared removes the author", QStringLiteral("A"), QString(), true, QString()},
        {"opened empty, only spaces stay no author", QString(), QStringLiteral("   "), true, std::nullopt},
        {"unchanged keeps confirm off", QStringLiteral("A"), QStringLiteral("A"), false, std::nullopt},
        {"a new name", QStringLiteral("A"), QStringLiteral(" Bo "), true, QStringLiteral("Bo")},
        {"Enter confirms a new name", QStringLiteral("A"), QStringLiteral("Cy"), true, QStringLiteral("Cy"), true},
        {"Enter on the unchanged name does nothing", QStringLiteral("A"), QStringLiteral("A"), false, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(600, 400);
        window.show();
        AuthorAnswer answer;
        // A QCoro task runs at once up to its first suspension, so the dialog can be looked up on
        // the next line without running the event loop.
        auto task = askAuthor(&window, row.author, answer);
        auto* dialog = window.findChild<ui::MessageDialog*>(QStringLiteral("authorEditDialog"));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("authorField"));
        EXPECT_EQ(field->text(), row.author);
        EXPECT_TRUE(iw::test::waitUntil([&] { return field->hasFocus(); })) << "the field takes the focus when it opens";
        EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "nothing changed yet";
        field->setText(row.typed);
        EXPECT_EQ(dialog->confirmButton()->isEnabled(), row.confirmEnabled);
        if (row.byEnter) {
            // Enter does what OK does: nothing while OK is disabled.
            const QPointer<ui::MessageDialog> shown(dialog);
            QTest::keyClick(field, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(shown && shown->isVisible(), !row.confirmEnabled);
        }
        // Rows with OK disabled have to be cancelled, or the task would never settle. A row
        // confirmed by Enter takes neither branch, since its dialog may already be gone.
        if (!row.confirmEnabled) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else if (!row.byEnter) {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(iw::test::waitUntil([&] { return answer.settled; }));
        EXPECT_EQ(answer.value, row.answer);
    }
}

TEST(AuthorEditDialog, CancelAnswersNone) {
    QWidget window;
    window.show();
    AuthorAnswer answer;
    auto task = askAuthor(&window, QStringLiteral("A"), answer);
    auto* dialog = window.findChild<ui::MessageDialog*>(QStringLiteral("authorEditDialog"));
    // The text is changed first, so the answer shows that cancelling drops a real edit.
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("B"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(iw::test::waitUntil([&] { return answer.settled; }));
    EXPECT_EQ(answer.value, std::nullopt);
}

TEST(ListShortcuts, FourKeysActEnterIsConsumedTheOthersPassOn) {
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // None means that the callback must not be called for this key.
        std::optional<ListIntent> acted;
        bool passesOn;
    };
    const Row rows[] = {
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, ListIntent::selectAll, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, ListIntent::cancelSelectAll, false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, ListIntent::deleteItem, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, ListIntent::enterItem, false},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+Shift+A has another modifier", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ListIntent> intents;
        ListShortcuts shortcuts(new QWidget, [&](ListIntent intent) { intents.push_back(intent); });
        // A new event starts out accepted, so it is unaccepted afterwards only if the handling
        // ignored it and left it to others.
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
        QCoreApplication::sendEvent(&shortcuts, &press);
        EXPECT_EQ(!press.isAccepted(), row.passesOn);
        EXPECT_EQ(intents.empty() ? std::nullopt : std::optional(intents.front()), row.acted);

        // The last argument marks the event as an auto-repeat. The bound of one also fits the rows
        // that never act.
        QKeyEvent repeat(QEvent::KeyPress, row.key, row.modifiers, QString(), true);
        QCoreApplication::sendEvent(&shortcuts, &repeat);
        EXPECT_LE(intents.size(), 1u) << "a held key acts once";
    }
}

TEST(FrostedBackground, ShowsThePartOfTheBlurredPictureBehindItWithinItsCorners) {
    QWidget page;
    page.resize(200, 100);
    // Twice the page's size: black on the left half, white on the right.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
    auto* child = new QWidget;
    // The fixed size matters: the panel takes its own size from the child, as the next checks
    // show.
    child->setFixedSize(40, 40);
    auto* panel = new FrostedBackground(FrostedBackground::pillRadius, child, &page);
    EXPECT_EQ(panel->size(), QSize(40, 40));
    EXPECT_EQ(child->parentWidget(), panel);
    // The panel now covers page columns 80 to 119, so the page's middle at 100 falls on the
    // panel's own column 20.
    panel->move(80, 30);
    panel->setBackdrop(picture, &page);
    page.show();
    const QImage shown = panel->grab().toImage();
    // Panel column 10 is page column 90 and, at twice the size, picture column 180, which is
    // black. Column 30 becomes 110 and then 220, which is white. A panel that ignored its position
    // or the scale would read the wrong half.
    EXPECT_EQ(qGray(shown.pixel(10, 20)), 0) << "left of the page's middle";
    EXPECT_EQ(qGray(shown.pixel(30, 20)), 255) << "right of it";
    // The rounding is a mask and not just paint, so the corner is no longer part of the widget.
    EXPECT_FALSE(panel->mask().contains(QPoint(0, 0))) << "the corner is cut";
    EXPECT_TRUE(panel->mask().contains(QPoint(20, 20)));
}

}  // namespace
}  // namespace iw::knowledge_base
