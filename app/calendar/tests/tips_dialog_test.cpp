// The delete confirmation over a window offscreen: each button's answer, none for Esc, and its
// look (saved to screenshots/).

#include "calendar/app/widgets/tips_dialog.h"

#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// The dialog's answer comes from a coroutine, so a small helper awaits it and stores the result
// where the test can poll for it. The test starts the helper detached, waits for the dialog to
// become visible, presses a button or Esc and then waits for the stored result. A separate flag is
// needed beside the value, because no value is itself a possible answer. The screenshot test skips
// the coroutine and shows a dialog of its own.
struct Answer {
    bool settled = false;
    std::optional<bool> value;
};

// The answer is held by reference across the wait, so it must outlive the dialog. The flag is set
// last: once it is true, the value is final.
QCoro::Task<> askInto(QWidget* parent, Answer& answer) {
    answer.value = co_await TipsDialog::ask(parent, iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                            iw::tr(QStringLiteral("to_do_delete_task_tips")), iw::tr(QStringLiteral("to_do_delete")));
    answer.settled = true;
}

class TipsDialogTest : public ::testing::Test {
protected:
    TipsDialogTest() {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        window.resize(800, 600);
        window.show();
    }
    // Finds the dialog as a child of the window and does not look at its visibility, so callers
    // wait for that separately.
    TipsDialog* shown() const { return window.findChild<TipsDialog*>(); }

    QWidget window;
};

TEST_F(TipsDialogTest, TheButtonsAnswerTrueAndFalseEscNone) {
    const struct {
        const char* name;
        std::function<void(TipsDialog*)> act;
        // True for confirm, false for cancel, no value for Esc.
        std::optional<bool> answer;
    } rows[] = {
        {"confirm", [](TipsDialog* d) { d->confirmButton()->click(); }, true},
        {"cancel", [](TipsDialog* d) { d->cancelButton()->click(); }, false},
        {"Esc", [](TipsDialog* d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(d, &esc);
         }, std::nullopt},
    };
    for (const auto& row : rows) {
        Answer answer;
        startDetached(askInto(&window, answer));
        // The detached call may return before the dialog is on screen, and the buttons are used
        // right after this.
        ASSERT_TRUE(iw::test::waitUntil([&] { return shown() && shown()->isVisible(); })) << row.name;
        EXPECT_EQ(shown()->confirmButton()->text(), iw::tr(QStringLiteral("to_do_delete")));
        EXPECT_EQ(shown()->cancelButton()->text(), iw::tr(QStringLiteral("to_do_cancel")));
        row.act(shown());
        // Waiting on the value would not do for Esc, where it is absent both before and after the
        // answer.
        ASSERT_TRUE(iw::test::waitUntil([&] { return answer.settled; })) << row.name;
        EXPECT_EQ(answer.value, row.answer) << row.name;
        // Gives the old dialog time to be destroyed, so that the next round's shown() does not
        // return it.
        iw::test::waitUntil([&] { return !shown(); });
    }
}

TEST_F(TipsDialogTest, Screenshot) {
    TipsDialog dialog(iw::tr(QStringLiteral("assistant_alert_title_hint")), iw::tr(QStringLiteral("to_do_delete_tak_group_tips")),
                      iw::tr(QStringLiteral("to_do_delete")));
    dialog.show();
    // Pending show and layout events are handled first, so the grab and the button's position
    // match the final look.
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage grab = dialog.grab().toImage();
    ASSERT_TRUE(grab.save(QStringLiteral("screenshots/todo_tips_dialog.png")));
    // The grab is in device pixels: at a ratio of 2 a dialog 300 wide gives an image 600 wide.
    EXPECT_EQ(grab.size(), dialog.size() * dialog.devicePixelRatio());
    // The sample is taken 30 to the left of and 10 above the button's centre, since the caption
    // may cover the centre itself.
    const QPoint confirm = dialog.confirmButton()->geometry().center();
    EXPECT_EQ(grab.pixelColor(confirm.x() - 30, confirm.y() - 10).rgb(), QColor::fromRgba(0xFFE2473E).rgb()) << "the red confirm button";
}

}  // namespace
}  // namespace iw::calendar::test
