// The task row offscreen: what an edit's end reports, on one table; the text area's clicks with
// Ctrl; the status circle's toggle; the due label's colours; the fields' 199-character rule.

#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/common/time_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// Each case builds a real task row, drives it with synthetic keys, clicks or focus events, and
// reads what the row passed to its callbacks. The row is expected to report changes on a clone and
// leave the title and status of the task it shows alone, since applying them is the callback
// owner's work. The recorder struct keeps one list for each callback under test, so both the
// number of calls and their contents can be checked. The last test needs no row: it applies the
// input rules to a bare line edit.
constexpr std::int64_t kDay = 24 * 3600 * 1000;
const std::int64_t kDue = QDateTime(QDate(2030, 5, 10), QTime(9, 0)).toMSecsSinceEpoch();

// A due time of 0 or less gives a task with no due time at all, which differs from the stored 0
// that a cleared date produces.
TaskPtr task(std::optional<QString> status = statusNeedsAction, std::int64_t due = kDue) {
    auto made = std::make_shared<TaskEntity>(due > 0 ? std::optional(due) : std::nullopt, std::int64_t(1), QStringLiteral("Report"));
    made->taskId = QStringLiteral("t1");
    made->status = std::move(status);
    return made;
}

// A row recording what it hands over.
struct Row {
    // The callbacks capture this object's address, so a Row has to stay where it was built. The
    // fourth callback is ignored, as no case here uses it.
    explicit Row(TaskPtr t)
        : widget(std::move(t), [this](TaskPtr c) { statusChanged.push_back(c); }, [this](TaskPtr c) { clicked.push_back(c); },
                 [this](TaskPtr c) { updated.push_back(c); }, [](TaskPtr) {}, [this](bool editing) { editChanges.push_back(editing); }) {
        widget.resize(400, 42);
        widget.show();
    }
    std::vector<TaskPtr> statusChanged, clicked, updated;
    std::vector<bool> editChanges;
    // Declared after the vectors so that they exist before the widget is built and outlive it; its
    // callbacks write into them.
    TaskItemWidget widget;
};

TEST(TaskItemWidget, AnEditsEndReportsOnlyWhatChanged) {
    enum class End { enter, focusLoss };
    struct Case {
        const char* name;
        const char* typed;
        std::optional<QDateTime> due;  // the edited due date; none keeps the task's
        End end;
        bool reported;
        // Null in the cases without a report, where the loop moves on before reading it.
        const char* title;
        std::int64_t dueTime;
    };
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(kDue + kDay);
    // Blanks trim to an empty title, which counts as no new title: the first case is reported for
    // its date alone and keeps "Report". An invalid QDateTime is the cleared date and is expected
    // as 0.
    const std::vector<Case> cases{
        {"blanks with a changed date", "   ", later, End::enter, true, "Report", kDue + kDay},
        {"nothing changed", "Report", std::nullopt, End::enter, false, nullptr, 0},
        {"nothing changed, the focus leaving", "Report", std::nullopt, End::focusLoss, false, nullptr, 0},
        {"a cleared date", "Report", QDateTime(), End::enter, true, "Report", 0},
        {"a new title, trimmed", "  Summary ", std::nullopt, End::enter, true, "Summary", kDue},
        {"a new title, the focus leaving", "Summary", std::nullopt, End::focusLoss, true, "Summary", kDue},
    };
    for (const Case& c : cases) {
        Row row(task());
        row.widget.task()->setIsEdit(true);
        // Lets the row react to the edit flag before its field is checked and typed into.
        QApplication::processEvents();
        ASSERT_TRUE(row.widget.editField()->isVisible()) << c.name;
        // The field opens with the current title, and the typed text has to replace it, not follow
        // it.
        row.widget.editField()->clear();
        QTest::keyClicks(row.widget.editField(), QString::fromLatin1(c.typed));
        // Two different things are told apart here: no optional leaves the task's date alone,
        // while an optional holding an invalid date clears it.
        if (c.due) row.widget.task()->setEditDueTime(*c.due);
        if (c.end == End::enter) {
            QTest::keyClick(row.widget.editField(), Qt::Key_Return);
        } else {
            // Sent straight to the field, so the case does not depend on the window having real
            // focus.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(row.widget.editField(), &out);
        }
        EXPECT_FALSE(row.widget.task()->isEdit()) << c.name << ": back to the normal look";
        // Exactly one start and one end. Hiding the field after Enter must not count as a second
        // end through the loss of focus.
        EXPECT_EQ(row.editChanges, (std::vector<bool>{true, false})) << c.name;
        ASSERT_EQ(row.updated.size(), c.reported ? 1u : 0u) << c.name;
        if (!c.reported) continue;
        const TaskPtr& edited = row.updated.front();
        // The pointers differ, so a listener can change the reported task without altering the one
        // on screen.
        EXPECT_NE(edited, row.widget.task()) << c.name << ": a clone";
        EXPECT_EQ(edited->title, QString::fromLatin1(c.title)) << c.name;
        ASSERT_TRUE(edited->dueTime.has_value()) << c.name << ": a cleared date is 0, not absent";
        EXPECT_EQ(*edited->dueTime, c.dueTime) << c.name;
        EXPECT_EQ(row.widget.task()->title, QStringLiteral("Report")) << c.name << ": the shown task is the controller's to change";
    }
}

TEST(TaskItemWidget, CtrlAloneSelectsAnyOtherClickEdits) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool selects;
    };
    // The match is on Ctrl by itself: with Shift added, the click edits just as a plain one does.
    for (const Case& c : {Case{Qt::ControlModifier, true}, Case{Qt::ControlModifier | Qt::ShiftModifier, false}, Case{Qt::NoModifier, false}}) {
        Row row(task());
        QTest::mouseClick(row.widget.textArea(), Qt::LeftButton, c.modifiers);
        ASSERT_EQ(row.clicked.size(), 1u);
        // The click callback runs in both cases. It receives the task when the click selects and
        // null when the click starts an edit.
        EXPECT_EQ(row.clicked.front() != nullptr, c.selects) << int(c.modifiers);
        EXPECT_EQ(row.widget.task()->isEdit(), !c.selects) << int(c.modifiers);
    }
}

TEST(TaskItemWidget, TheCircleTogglesToCompletedOnlyFromNeedsAction) {
    // An unknown or absent status is treated like a completed one and goes to needs-action, so it
    // takes a second click to complete such a task.
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {statusNeedsAction, statusCompleted}, {statusCompleted, statusNeedsAction}, {QStringLiteral("deferred"), statusNeedsAction},
        {std::nullopt, statusNeedsAction}};
    for (const auto& [status, expected] : cases) {
        Row row(task(status));
        QTest::mouseClick(row.widget.statusIcon(), Qt::LeftButton);
        ASSERT_EQ(row.statusChanged.size(), 1u);
        EXPECT_EQ(row.statusChanged.front()->status, expected) << status.value_or(QStringLiteral("absent")).toStdString();
        EXPECT_EQ(row.widget.task()->status, status) << "the clone changes, not the shown task";
    }
}

TEST(TaskItemWidget, TheDueLabelIsRedWhenPastGreyWhenCompleted) {
    // The label depends on the real clock, so the dates are placed three days to either side of
    // it, well away from the change of day.
    const std::int64_t now = nowMillis();
    struct Case {
        const char* name;
        QString status;
        std::int64_t due;
        QColor colour;
    };
    // The third case is as late as the first but completed, which shows that grey wins over red.
    const std::vector<Case> cases{
        {"past, not today", statusNeedsAction, now - 3 * kDay, QColor::fromRgba(0xFFE2473E)},
        {"upcoming", statusNeedsAction, now + 3 * kDay, QColor::fromRgba(0xFF383838)},
        {"completed and past", statusCompleted, now - 3 * kDay, QColor::fromRgba(0xFFC5C5C5)},
    };
    for (const Case& c : cases) {
        Row row(task(c.status, c.due));
        auto* label = row.widget.findChild<QLabel*>(QStringLiteral("dueLabel"));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour) << c.name;
    }
    // The 0 becomes an absent due time in task(), and then the label is not created at all, rather
    // than created empty.
    Row undated(task(statusNeedsAction, 0));
    EXPECT_EQ(undated.widget.findChild<QLabel*>(QStringLiteral("dueLabel")), nullptr);
}

TEST(TodoInputRule, TypedOrPastedTextEndsAt199Characters) {
    QLineEdit field;
    look::applyInputRules(&field);
    field.show();
    // 250 keystrokes arrive one at a time, so the limit has to stop the later ones: 199 stay and
    // 51 are dropped.
    QTest::keyClicks(&field, QString(250, u'a'));
    EXPECT_EQ(field.text().size(), 199);
    field.clear();
    // Pasting brings all 250 characters in one step. The text is expected to be cut to 199, not
    // refused as a whole.
    QApplication::clipboard()->setText(QString(250, u'b'));
    field.paste();
    EXPECT_EQ(field.text().size(), 199);
}

}  // namespace
}  // namespace iw::calendar::test
