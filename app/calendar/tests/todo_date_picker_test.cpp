// The due-date dialog offscreen: the wheels' and the calendar's rules on one table of starting
// dates and choices, the buttons per mode, the wheel order per language, and its look.

#include "calendar/app/widgets/todo_date_picker_dialog.h"

#include "calendar/app/widgets/date_wheel.h"

#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// The lower end of the range, and so row 0 of the year wheel: row 25 is 2025.
const QDateTime kFirst(QDate(2000, 1, 1), QTime(0, 0));

// The start carries 10:30 so that a test can see the time of day survive. The upper end is
// dateMaxTime(), whose day is 31 December 2099, and the confirm callback does nothing.
std::unique_ptr<TodoDatePickerDialog> picker(QDate start, DatePickerDialogMode mode = DatePickerDialogMode::twoActionConfirm) {
    return std::make_unique<TodoDatePickerDialog>(mode, kFirst, QDateTime(start, QTime(10, 30)), Dimens::dateMaxTime(), [] {});
}

TEST(TodoDatePicker, WheelsAndCalendarMoveTheSelectionByTheirRules) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    struct Case {
        const char* name;
        QDate start;
        std::function<void(TodoDatePickerDialog&)> act;
        QDate expected;
    };
    // Wheel rows count from 0, so month row 1 is February. A month change clamps the day to the
    // month's length: 31 January gives 29 February in 2024 and 28 in 2025. A year change rolls
    // over instead: 29 February 2024 moved to 2025 becomes 1 March.
    const std::vector<Case> cases{
        {"31 January, February chosen", QDate(2024, 1, 31), [](auto& d) { d.monthWheel()->setCurrentRow(1); }, QDate(2024, 2, 29)},
        {"31 January 2025, February chosen", QDate(2025, 1, 31), [](auto& d) { d.monthWheel()->setCurrentRow(1); }, QDate(2025, 2, 28)},
        {"29 February 2024, 2025 chosen", QDate(2024, 2, 29), [](auto& d) { d.yearWheel()->setCurrentRow(25); }, QDate(2025, 3, 1)},
        {"the last year's last day", QDate(2099, 12, 1), [](auto& d) { d.calendar()->setFocus(), d.calendar()->setSelected(QDate(2099, 12, 31)), emit d.calendar()->dateChanged(QDate(2099, 12, 31)); }, QDate(2099, 12, 31)},
        {"the calendar paged across a year", QDate(2024, 12, 15), [](auto& d) { d.calendar()->page(1); }, QDate(2025, 1, 15)},
        {"one wheel notch down", QDate(2024, 5, 10),
         [](auto& d) {
             // Qt reports one ordinary wheel notch as an angle of 120, negative when turned
             // towards the user. sendEvent delivers it before returning, so the selection can be
             // read straight away.
             QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(d.monthWheel(), &notch);
         },
         QDate(2024, 6, 10)},
        {"a start after the range is clamped", QDate(2150, 6, 1), [](auto&) {}, QDate(2099, 12, 31)},
    };
    for (const Case& c : cases) {
        // A fresh dialog for every row keeps one case's selection out of the next.
        auto dialog = picker(c.start);
        c.act(*dialog);
        EXPECT_EQ(dialog->selectedDate().date(), c.expected) << c.name;
    }
    // Paging the calendar across a year moves both wheels along.
    auto paged = picker(QDate(2024, 12, 15));
    paged->calendar()->page(1);
    EXPECT_EQ(paged->monthWheel()->currentRow(), 0);
    EXPECT_EQ(paged->yearWheel()->currentRow(), 2025 - 2000);
    auto dialog = picker(QDate(2024, 3, 5));
    // One item per year from 2000 to 2099.
    EXPECT_EQ(dialog->yearWheel()->count(), 100);
    EXPECT_EQ(dialog->yearWheel()->itemText(0), QStringLiteral("2000") + iw::tr(QStringLiteral("to_do_year")));
    EXPECT_EQ(dialog->selectedDate(), QDateTime(QDate(2024, 3, 5), QTime(10, 30))) << "untouched: the start with its time";
}

// A negative angle moves to a later item and a positive one to an earlier item.
void notch(DateWheel& wheel, int angle) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &event);
}

TEST(TodoDatePicker, EachNotchArrowOrDragMovesAWheelByOneItem) {
    // A controller starting at row 0 reports 0, while one starting at row 5 reports -1 until a
    // step is made. The first table row checks that a notch from that state still goes from 5 to
    // 6.
    EXPECT_EQ(DateScrollController(0, 12).lastOffset(), 0);
    EXPECT_EQ(DateScrollController(5, 12).lastOffset(), -1) << "no step recorded yet";
    struct Case {
        const char* name;
        int start;
        std::function<void(DateWheel&)> act;
        int expected;
    };
    // Steps stop at both ends, rows 0 and 11, without wrapping. Mixed input continues from the row
    // the previous action reached: an arrow takes 3 to 4 and the notch then 5, and a jump to 7
    // followed by a notch up gives 6.
    const std::vector<Case> cases{
        {"a first notch before any step", 5, [](DateWheel& w) { notch(w, -120); }, 6},
        {"a notch up from the first item", 0, [](DateWheel& w) { notch(w, 120); }, 0},
        {"two notches down", 0, [](DateWheel& w) { notch(w, -120), notch(w, -120); }, 2},
        {"a notch down past the last item", 11, [](DateWheel& w) { notch(w, -120); }, 11},
        {"an arrow, then a notch", 3, [](DateWheel& w) { w.arrowStep(1), notch(w, -120); }, 5},
        {"an arrow up at the first item", 0, [](DateWheel& w) { w.arrowStep(-1); }, 0},
        {"a jump, then a notch up", 0, [](DateWheel& w) { w.setCurrentRow(7), notch(w, 120); }, 6},
        {"a long drag upwards", 4,
         [](DateWheel& w) {
             // The pointer travels 85 pixels upwards in two moves, yet the whole drag counts as a
             // single step to the later item, from 4 to 5.
             QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(20, 90));
             QTest::mouseMove(&w, QPoint(20, 50));
             QTest::mouseMove(&w, QPoint(20, 5));
             QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(20, 5));
         },
         5},
    };
    QStringList items;
    for (int i = 0; i < 12; ++i) items << QString::number(i);
    for (const Case& c : cases) {
        DateWheel wheel(items, c.start, 50);
        int changes = 0;
        // Connected after construction, so setting the starting row is not counted as a change.
        QObject::connect(&wheel, &DateWheel::currentRowChanged, [&] { ++changes; });
        c.act(wheel);
        EXPECT_EQ(wheel.currentRow(), c.expected) << c.name;
        // The offset must be an exact multiple of the item extent as soon as the action returns,
        // so no wheel rests between two items.
        EXPECT_EQ(wheel.scroll().offset(), c.expected * DateScrollController::kItemExtent) << c.name << ": settled on an item";
        // The signal must come if and only if the row moved. The number of signals is left open,
        // since two notches may well send two.
        EXPECT_EQ(changes > 0, c.expected != c.start) << c.name;
    }
}

TEST(TodoDatePicker, ArrowsMoveTheFocusedDayAndStopAtTheRangesEnd) {
    // One day before the end of the range, so the first step right is allowed and the second is
    // not.
    auto dialog = picker(QDate(2099, 12, 30));
    TodoDatePicker* calendar = dialog->calendar();
    // The key goes straight to the calendar, so the dialog needs neither to be shown nor to have
    // the keyboard focus.
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(calendar, &event);
    };
    press(Qt::Key_Right);
    EXPECT_EQ(calendar->focused(), QDate(2099, 12, 31));
    press(Qt::Key_Right);
    EXPECT_EQ(calendar->focused(), QDate(2099, 12, 31)) << "nothing after the last day";
    // Up and down move by a week, left and right by a day: 31 to 24, then 23, then back to 30.
    press(Qt::Key_Up);
    EXPECT_EQ(calendar->focused(), QDate(2099, 12, 24));
    press(Qt::Key_Left);
    EXPECT_EQ(calendar->focused(), QDate(2099, 12, 23));
    press(Qt::Key_Down);
    EXPECT_EQ(calendar->focused(), QDate(2099, 12, 30));
}

TEST(TodoDatePicker, ButtonsFollowTheModeAndTheWheelsTheLanguage) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    // The default mode labels the left button cancel; the clearing mode uses the same button for
    // clear.
    auto plain = picker(QDate(2024, 3, 5));
    EXPECT_EQ(plain->leftButton()->text(), iw::tr(QStringLiteral("to_do_cancel")));
    auto dated = picker(QDate(2024, 3, 5), DatePickerDialogMode::twoActionClearConfirm);
    EXPECT_EQ(dated->leftButton()->text(), iw::tr(QStringLiteral("to_do_clear")));
    // The wheels have their final positions only after the dialog is shown and its layout events
    // are processed. mapTo then gives both positions in dialog coordinates, which makes them
    // comparable.
    dated->show();
    QApplication::processEvents();
    EXPECT_LT(dated->monthWheel()->mapTo(dated.get(), QPoint()).x(), dated->yearWheel()->mapTo(dated.get(), QPoint()).x()) << "en: month first";
    EXPECT_EQ(dated->size(), QSize(291, 400));
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    // mkpath also succeeds when the folder already exists, so repeated runs overwrite the picture.
    QDir().mkpath(folder);
    ASSERT_TRUE(dated->grab().save(folder + QStringLiteral("/todo_date_picker.png")));
    for (const char* name : {"ja_JP", "zh_CN"}) {
        // The language is set before the dialog is built, and a new dialog is made for each one.
        // Japanese and Chinese put the year to the left of the month.
        setInterfaceLocale(QLocale(QLatin1String(name)));
        auto other = picker(QDate(2024, 3, 5));
        other->show();
        QApplication::processEvents();
        EXPECT_GT(other->monthWheel()->mapTo(other.get(), QPoint()).x(), other->yearWheel()->mapTo(other.get(), QPoint()).x()) << name;
    }
    // The interface language is shared by the whole process, so it is put back for the tests that
    // follow.
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
}

}  // namespace
}  // namespace iw::calendar::test
