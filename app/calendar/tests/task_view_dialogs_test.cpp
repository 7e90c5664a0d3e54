// The views' dialogs over a window offscreen: the delete confirmation acts on true alone; the
// due-date dialog of a task without a date starts on today and answers Cancel with none and an
// untouched OK with now; a dated task's Clear clears through the caller.

#include "calendar/app/views/task_view_dialogs.h"

#include "calendar/app/widgets/date_wheel.h"
#include "calendar/app/widgets/tips_dialog.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "test_support/wait_until.h"

#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// Each case starts one of the view's dialog coroutines detached, waits until its dialog is visible
// over the window, presses something in it and waits until it is gone. The answer shows up in a
// callback that writes to a local of the loop, so the dialog has to be closed before the iteration
// ends. The dialogs are found as children of the fixture's window, which is also the parent passed
// to the calls under test.
class TaskViewDialogsTest : public ::testing::Test {
protected:
    TaskViewDialogsTest() {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        window.resize(800, 600);
        window.show();
    }
    // A dialog that exists but is not yet visible counts as not shown, so a test does not click it
    // too early.
    template <class Dialog>
    Dialog* shown() const {
        Dialog* dialog = window.findChild<Dialog*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Waits for the object itself to go, not just to be hidden. Otherwise the next case could find
    // the old dialog in the window.
    template <class Dialog>
    void waitClosed() const {
        EXPECT_TRUE(iw::test::waitUntil([&] { return window.findChild<Dialog*>() == nullptr; }));
    }

    QWidget window;
};

TEST_F(TaskViewDialogsTest, OnlyATrueConfirmationDeletes) {
    const struct {
        const char* name;
        std::function<void(TipsDialog*)> act;
        bool acts;
    } rows[] = {
        {"confirm", [](TipsDialog* d) { d->confirmButton()->click(); }, true},
        {"cancel", [](TipsDialog* d) { d->cancelButton()->click(); }, false},
        {"Esc",
         [](TipsDialog* d) {
             // Delivered directly to the dialog, so no keyboard focus is needed offscreen.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(d, &esc);
         },
         false},
    };
    for (const auto& row : rows) {
        int deleted = 0;
        // The call returns while the dialog is still open. The counter is captured by reference
        // and lives until the end of this iteration.
        startDetached(confirmDelete(&window, QStringLiteral("to_do_delete_task_tips"), [&] { ++deleted; }));
        ASSERT_TRUE(iw::test::waitUntil([&] { return shown<TipsDialog>() != nullptr; })) << row.name;
        row.act(shown<TipsDialog>());
        waitClosed<TipsDialog>();
        EXPECT_EQ(deleted, row.acts ? 1 : 0) << row.name;
    }
}

TEST_F(TaskViewDialogsTest, TheDateDialogStartsOnTheTasksDateOrNow) {
    auto undated = std::make_shared<TaskEntity>(std::nullopt, std::int64_t(1), QStringLiteral("T"));
    // Read once, before the loop, and used as the expected start of both undated cases.
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        bool dated;
        bool confirm;
    };
    for (const Case& c : {Case{"undated, Cancel", false, false}, Case{"undated, OK untouched", false, true}, Case{"dated, Clear", true, false}}) {
        TaskPtr task = undated;
        if (c.dated) {
            // A clone, so the shared undated task keeps its missing date.
            task = undated->clone();
            task->dueTime = QDateTime(QDate(2031, 7, 4), QTime(8, 15)).toMSecsSinceEpoch();
        }
        // An empty list means the callback was not called; one element without a value means it
        // was asked to clear the date.
        std::vector<std::optional<QDateTime>> resets;
        startDetached(pickTaskDate(&window, task, [&](std::optional<QDateTime> date) { resets.push_back(date); }));
        ASSERT_TRUE(iw::test::waitUntil([&] { return shown<TodoDatePickerDialog>() != nullptr; })) << c.name;
        TodoDatePickerDialog* dialog = shown<TodoDatePickerDialog>();
        const QDate start = c.dated ? QDate(2031, 7, 4) : today;
        EXPECT_EQ(dialog->calendar()->selected(), start) << c.name;
        // Rows count from 0: July is row 6, and the year wheel begins at 2000, so 2031 is row 31.
        EXPECT_EQ(dialog->monthWheel()->currentRow(), start.month() - 1) << c.name;
        EXPECT_EQ(dialog->yearWheel()->currentRow(), start.year() - 2000) << c.name;
        // Taken just before the click, to compare with the time the dialog answers. The left
        // button is Cancel for an undated task and Clear for a dated one.
        const QDateTime pressed = QDateTime::currentDateTime();
        (c.confirm ? dialog->confirmButton() : dialog->leftButton())->click();
        waitClosed<TodoDatePickerDialog>();
        if (c.dated) {
            EXPECT_EQ(resets, (std::vector<std::optional<QDateTime>>{std::nullopt})) << c.name << ": cleared once, no date";
        } else if (c.confirm) {
            ASSERT_EQ(resets.size(), 1u) << c.name;
            ASSERT_TRUE(resets.front()) << c.name;
            // An untouched OK answers with the time of the press, so a few seconds are allowed for
            // the click and the closing.
            EXPECT_LE(std::abs(resets.front()->secsTo(pressed)), 5) << c.name << ": the current date and time";
        } else {
            EXPECT_TRUE(resets.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace iw::calendar::test
