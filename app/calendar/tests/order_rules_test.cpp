// The comparators, the day rules and labels in two time zones (across the clock change of
// 2024-03-10 in New York), the renumbering routines and the order reset.

#include "todo_fixture.h"

#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/reset_task_sort_use_case.h"
#include "calendar/domain/db_usecase/task_order.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

#include <QSet>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <random>

namespace iw::calendar::test {
namespace {

// The process's time zone for the object's life.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string, because the pointer returned by getenv may not
        // survive the setenv that follows.
        if (const char* before = std::getenv("TZ")) previous_ = before;
        setenv("TZ", zone, 1);
        // The C library reads TZ again here, so local times computed afterwards follow the new
        // zone.
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that was not set is removed again instead of being set to an empty text,
        // which is a different state.
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// The wall clock time is read in the process's current zone, so the same arguments give different
// instants in Tokyo and New York. Call it after the ScopedTimeZone has been created.
std::int64_t local(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

constexpr std::int64_t hourMillis = 3'600'000;

class OrderRulesTest : public TodoTest {
protected:
    // The clock counts microseconds while the task fields hold milliseconds, hence the factor.
    void setNow(std::int64_t millis) { clock_.setNow(TimePoint(Microseconds(millis * 1000))); }
    // The interface locale is global, so the one set by the label test is put back for the tests
    // that follow.
    ~OrderRulesTest() override { setInterfaceLocale(QLocale::system()); }
};

TEST_F(OrderRulesTest, DayRulesInTwoTimeZones) {
    // Tokyo has no clock change and acts as the control: an expectation that differs between the
    // zones comes from the 23-hour day alone.
    for (const char* zone : {"Asia/Tokyo", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone inZone(zone);
        const bool newYork = QByteArray(zone) == "America/New_York";
        setNow(local(2024, 3, 10, 10));
        const std::int64_t pastHourToday = local(2024, 3, 10, 8);
        EXPECT_TRUE(isToday(pastHourToday));
        EXPECT_FALSE(isOverdueTime(pastHourToday)) << "today's past hour is today";
        EXPECT_TRUE(isOverdueTime(local(2024, 3, 9, 23)));
        EXPECT_TRUE(isUpcomingTime(local(2024, 3, 11, 0, 5)));
        // Zero would be a moment in 1970 and so long past, but in a task it means no due time and
        // is neither overdue nor upcoming.
        EXPECT_FALSE(isOverdueTime(0));
        EXPECT_FALSE(isUpcomingTime(0));
        EXPECT_TRUE(_getPlannerTaskList(0, {task("t1")}).empty());

        EXPECT_EQ(compareTimeDay(local(2024, 3, 10, 0, 30), local(2024, 3, 10, 23, 30)), 0);
        // The two times are one hour apart, yet the result is the distance between the midnights
        // of their dates, since the hours are dropped before subtracting. It is a duration in
        // milliseconds, not a count of days.
        EXPECT_EQ(compareTimeDay(local(2024, 3, 11, 0, 30), local(2024, 3, 10, 23, 30)), (newYork ? 23 : 24) * hourMillis)
            << "the day of the clock change has 23 hours in New York";
        EXPECT_LT(compareTimeDay(local(2024, 3, 9, 12), local(2024, 3, 10, 12)), 0);

        // Tomorrow is the date of now plus 86,400 s.
        setNow(local(2024, 3, 9, 0, 30));
        EXPECT_FALSE(isTomorrow(local(2024, 3, 9, 0, 30) + 23 * hourMillis)) << "23 h ahead, the same date";
        setNow(local(2024, 3, 10, 0, 30));
        // The clock in New York jumps from 2:00 to 3:00, so 23 h after 0:30 on the 10th it reads
        // 0:30 on the 11th. In Tokyo it reads 23:30 on the 10th, which is still today.
        EXPECT_EQ(isTomorrow(local(2024, 3, 10, 0, 30) + 23 * hourMillis), newYork) << "in New York 23 h reach the next date";
    }
}

TEST_F(OrderRulesTest, DueLabelsFollowTheInterfaceLocale) {
    const ScopedTimeZone inZone("America/New_York");
    setNow(local(2024, 3, 10, 10));
    struct Case {
        const char* locale;
        const char* thisYear;
        const char* otherYear;
    } cases[] = {
        {"en_US", "March 5", "March 5, 2023"},
        {"ja_JP", "3月5日", "2023年3月5日"},
        {"zh_CN", "3月5日", "2023年3月5日"},
    };
    for (const Case& c : cases) {
        setInterfaceLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(formatTodoTime(local(2024, 3, 5, 12)), QString::fromUtf8(c.thisYear)) << c.locale;
        EXPECT_EQ(formatTodoTime(local(2023, 3, 5, 12)), QString::fromUtf8(c.otherYear)) << c.locale;
        // Today and tomorrow take precedence over the date form, even for an hour still ahead. The
        // expected text is looked up in the loop, after the locale was switched, so both sides use
        // the same language.
        EXPECT_EQ(formatTodoTime(local(2024, 3, 10, 22)), iw::tr(QStringLiteral("to_do_today"))) << c.locale;
        EXPECT_EQ(formatTodoTime(local(2024, 3, 11, 11)), iw::tr(QStringLiteral("to_do_tomorrow"))) << c.locale;
    }
}

TEST_F(OrderRulesTest, ComparatorsBreakTiesByTheMoreRecentStamp) {
    const ScopedTimeZone inZone("Asia/Tokyo");
    // The same number goes into sort and sortCompleted, so one table serves both comparators,
    // which also share sortTime for ties.
    const auto ordered = [](std::int64_t sort, std::int64_t sortTime) {
        TaskPtr t = task("t", sort);
        t->sortTime = sortTime;
        t->sortCompleted = sort;
        return t;
    };
    struct Case {
        const char* name;
        TaskPtr a, b;
        int sign;
    } cases[] = {
        {"lower number first", ordered(1, 0), ordered(2, 9), -1},
        {"equal numbers: later stamp first", ordered(1, 5), ordered(1, 9), 1},
        {"all equal", ordered(1, 5), ordered(1, 5), 0},
    };
    // The comparison is reduced to -1, 0 or 1, so the table states the order and not the size of
    // the result.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(taskSort(*c.a, *c.b)), c.sign) << c.name;
        EXPECT_EQ(sign(taskCompletedSort(*c.a, *c.b)), c.sign) << c.name;
    }

    const TaskPtr morning = task("m");
    morning->dueTime = local(2024, 3, 10, 9);
    morning->plannedSort = 1;
    const TaskPtr evening = task("e");
    evening->dueTime = local(2024, 3, 10, 18);
    evening->plannedSort = 0;
    // The evening task has plannedSort 0 against 1 and so comes first, although it is due nine
    // hours later.
    EXPECT_GT(comparePlanningTask(*morning, *evening), 0) << "the same day orders by plannedSort, not by the hour";
    evening->dueTime = local(2024, 3, 11, 7);
    // Now the evening task is due on the next date. It comes second although its plannedSort is
    // still the lower one, because the day outranks the number.
    EXPECT_LT(comparePlanningTask(*morning, *evening), 0);
    evening->dueTime = morning->dueTime;
    evening->plannedSort = 1;
    EXPECT_EQ(comparePlanningTask(*morning, *evening), 0);
}

TEST_F(OrderRulesTest, RenumberingChangesAndSavesOnlyTasksOutOfPlace) {
    open();
    const auto repo = repository();
    TaskList tasks{task("a", 0), task("b", 1), task("c", 2)};
    // The planner pass compares plannedSort with the position, so that field must match too if the
    // list is to count as in place.
    for (const TaskPtr& t : tasks) t->plannedSort = t->sort;
    runTask(repo->addTasks(tasks));
    // The probe holds its own reference to the counter, so the counter lives as long as the probe
    // does. It is atomic so that statements run on another thread can be counted.
    auto updates = std::make_shared<std::atomic<int>>(0);
    // The probe is set for the connection class as a whole and stays until it is replaced, hence
    // the empty one set after the last counted call.
    db::NativeConnection::setStatementProbeForTests([updates](const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE"))) ++*updates;
    });
    runTask(_sortPlannerTasks(tasks, repo));
    runTask(_sortUncompletedTasks(tasks, repo));
    runTask(_sortCompletedTasks({task("x", 0)}, repo));
    EXPECT_EQ(*updates, 0) << "a contiguous list saves nothing";

    clock_.advance(std::chrono::milliseconds(500));
    // The position in the list is the new number: b gets 0, a gets 1 and c keeps 2, which makes
    // two updates and not three.
    const TaskList swapped{tasks[1], tasks[0], tasks[2]};
    runTask(_sortUncompletedTasks(swapped, repo));
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_EQ(*updates, 2);
    EXPECT_EQ(tasks[0]->sort, 1);
    EXPECT_EQ(tasks[0]->sortTime, startMillis + 500);
    EXPECT_EQ(tasks[0]->completedTime, 0);
    EXPECT_EQ(tasks[2]->sortTime, 0) << "a task in place keeps its stamps";
    QHash<QString, std::int64_t> stored;
    // Reading the rows back shows that the new numbers reached the database and not just the
    // shared task objects.
    for (const TaskPtr& t : runTask(repo->getTasks())) stored[*t->taskId] = t->sort;
    EXPECT_EQ(stored, (QHash<QString, std::int64_t>{{"a", 1}, {"b", 0}, {"c", 2}}));

    // This variant marks the task instead of writing it. Both tasks have sortCompleted 0, so a at
    // position 1 is changed while b at position 0 is not.
    _sortCompletedTasksNoSave(swapped);
    EXPECT_TRUE(tasks[0]->isDataChange);
    EXPECT_FALSE(tasks[1]->isDataChange) << "sortCompleted 0 was in place";
}

TEST_F(OrderRulesTest, TheResetMovesLocalTasksAroundArrivingNumbers) {
    // The arriving task claims number 1, so A keeps 0 while B and C move to 2 and 3. A, being in
    // front of the claimed number, keeps its stamp as well.
    const TaskList inbox{task("A", 0), task("B", 1), task("C", 2)};
    const TaskPtr deleted = task("D", 1);
    deleted->isDeleted = true;
    // This open task has number 0 in g1, the same number as the completed arrival of that group.
    // It must not move, as open and completed tasks are numbered apart.
    TaskPtr groupOpen = task("G", 0);
    groupOpen->taskListId = QStringLiteral("g1");
    TaskList local = inbox;
    local.push_back(deleted);
    local.push_back(groupOpen);
    const TaskPtr arriving = task("N", 1);
    // An arriving completed task of a group with no local completed task registers nothing.
    TaskPtr arrivingCompleted = task("M", 0, statusCompleted);
    arrivingCompleted->taskListId = QStringLiteral("g1");
    clock_.advance(std::chrono::milliseconds(77));

    ResetTaskSortUseCase reset;
    // The list holds shared pointers, so the reset renumbers the very tasks that are inspected
    // below through the inbox list.
    runTask(reset.call({local, {arriving, arrivingCompleted}}));
    EXPECT_EQ(inbox[0]->sort, 0);
    EXPECT_EQ(inbox[1]->sort, 2);
    EXPECT_EQ(inbox[2]->sort, 3);
    EXPECT_EQ(inbox[0]->sortTime, 0);
    EXPECT_FALSE(inbox[0]->hasChange);
    for (const TaskPtr& moved : {inbox[1], inbox[2]}) {
        EXPECT_EQ(moved->sortTime, startMillis + 77);
        EXPECT_TRUE(moved->hasChange);
    }
    EXPECT_EQ(deleted->sort, 1) << "a deleted task takes no part";
    EXPECT_FALSE(groupOpen->hasChange);
    EXPECT_EQ(arriving->sort, 1);
    EXPECT_FALSE(arriving->hasChange);
}

// The pass after each arriving task, as the rule reads, over one list numbered by sort.
void referencePasses(const TaskList& sortedList, const TaskList& arriving, std::int64_t now) {
    // Numbers add up over the arriving tasks, so a later pass also steps around those claimed
    // earlier. The list must come in numbered from 0 without gaps, because tasks before the first
    // claimed number are not assigned one here.
    QSet<std::int64_t> registered;
    for (const TaskPtr& next : arriving) {
        registered.insert(next->sort);
        std::int64_t counter = 0;
        // Once one number was skipped, the flag holds for the rest of the pass: the tasks behind
        // it all get a number, a stamp and the change mark.
        bool shifted = false;
        for (const TaskPtr& t : sortedList) {
            // A loop and not a single test, since claimed numbers can be neighbours: with 1 and 2
            // claimed, the task after 0 goes to 3.
            while (registered.contains(counter)) {
                shifted = true;
                ++counter;
            }
            if (shifted) {
                t->sort = counter;
                t->sortTime = now;
                t->hasChange = true;
            }
            ++counter;
        }
    }
}

TEST_F(OrderRulesTest, OnePassOverAllArrivingNumbersEqualsAPassAfterEachTask) {
    // The fixed seed repeats the same data on each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 random(86);
    TaskList local, twin, arriving;
    for (int i = 0; i < 5000; ++i) {
        // 5,000 tasks share 3,001 possible numbers, so duplicates are certain and the order among
        // them depends on the stamp set next.
        TaskPtr t = task(QStringLiteral("l%1").arg(i), std::uniform_int_distribution<int>(0, 3000)(random));
        t->sortTime = std::uniform_int_distribution<int>(0, 50)(random);
        local.push_back(t);
        // The reference needs its own objects, as the reset changes the tasks in place. Both lists
        // are filled in the same order, so full ties start out alike.
        twin.push_back(t->clone());
    }
    // Numbers up to 6,000 can lie behind the 5,000 local tasks, which covers arrivals that push
    // nobody aside.
    for (int i = 0; i < 400; ++i) arriving.push_back(task(QStringLiteral("n%1").arg(i), std::uniform_int_distribution<int>(0, 6000)(random)));
    clock_.advance(std::chrono::milliseconds(9));

    ResetTaskSortUseCase reset;
    runTask(reset.call({local, arriving}));

    sortTasks(twin, &taskSort);
    // The duplicates are first flattened to 0, 1, 2 and so on without a stamp or change mark. A
    // task altered by this step alone therefore counts as unchanged, and the reset has to agree.
    for (std::size_t i = 0; i < twin.size(); ++i) twin[i]->sort = static_cast<std::int64_t>(i);
    referencePasses(twin, arriving, startMillis + 9);
    QHash<QString, TaskPtr> byId;
    for (const TaskPtr& t : twin) byId.insert(*t->taskId, t);
    int moved = 0;
    for (const TaskPtr& t : local) {
        const TaskPtr& expected = byId.value(*t->taskId);
        ASSERT_EQ(t->sort, expected->sort) << t->taskId->toStdString();
        ASSERT_EQ(t->sortTime, expected->sortTime);
        ASSERT_EQ(t->hasChange, expected->hasChange);
        moved += t->hasChange;
    }
    // Without this, data in which no task moved would let the comparison pass without testing the
    // shift.
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace iw::calendar::test
