// The real program shows the to-do tab as a user meets it: signed out, on a private X server at
// 1920 × 1080, over a fresh data folder whose signed-out to-do database our code wrote. The grab
// shows the sidebar right of the rail with the "all" entry lit, the new-task button and the
// overdue task's red label; then a new list and a new task typed by the user reach the file, and
// a click on the task's circle completes it there.

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/db_repository.h"
#include "lib_base/app_config.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "program_run.h"
#include "test_support/run_program.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "test_support/x_display.h"
#include "x_actions.h"

#include <QDateTime>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace iw::test {
namespace {

using namespace std::chrono_literals;
using calendar::TaskEntity;
using calendar::TaskGroupEntity;

constexpr auto kShowBound = 60s;  // a hang guard: a busy machine stretches every step
constexpr int kRail = 48, kSideBar = 210, kRow = 42;
// The all view: its title, the gap under the new-task row, a section's header, the sections'
// left inset and the status circle's centre in a row.
constexpr int kTitle = 56, kNewTaskGap = 8, kSectionHeader = 32, kSectionInset = 24, kCircleCentre = 18;
const QRgb kLine = qRgb(0xEF, 0xEF, 0xEF);

// The signed-out database: 2 groups, 12 tasks (1 overdue, 2 due today, 1 completed).
void writeTodoDatabase(const QString& base) {
    auto database = std::make_shared<calendar::CalendarDatabase>(calendar::_openConnection(QStringLiteral("default"), base));
    calendar::DBRepositoryImpl repository(std::make_shared<calendar::DBDatasource>(database, QString()));
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    calendar::TaskGroupList groups;
    for (const char* title : {"Work", "Home"}) {
        auto group = std::make_shared<TaskGroupEntity>(QString::fromLatin1(title));
        group->taskListId = QStringLiteral("list-") + QLatin1String(title);
        group->createTime = group->lastModified = now - (title[0] == 'W' ? 2000 : 1000);
        groups.push_back(group);
    }
    runTask(repository.addTaskGroupList(groups));
    calendar::TaskList tasks;
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(23, 0));
    for (int i = 0; i < 12; ++i) {
        std::optional<std::int64_t> due;
        if (i == 0) due = today.addDays(-3).toMSecsSinceEpoch();
        if (i == 1 || i == 2) due = today.toMSecsSinceEpoch();
        auto task = std::make_shared<TaskEntity>(due, now, QStringLiteral("Task %1").arg(i + 1));
        task->taskId = QStringLiteral("task-%1").arg(i + 1);
        task->taskListId = i < 4 ? std::optional<QString>() : groups[i % 2]->taskListId;
        task->status = i == 11 ? calendar::statusCompleted : calendar::statusNeedsAction;
        task->sort = i;
        tasks.push_back(task);
    }
    runTask(repository.addTasks(tasks));
    runTask(database->close());
}

void prepareStores(const QTemporaryDir& data) {
    const QString password = AppConfig::text(config_keys::storePassword);
    auto settings = runTask(KeyValueStore::open(settingsStoreName, appSupport(data), password));
    settings->write(settings_keys::initWelcome, true);
    settings->write(settings_keys::policyAgree, true);
    runTask(settings->lastSave().wait());
    KeyValueStore::forgetOpenStoresForTests();
}

QString sql(const QString& path, const QString& statement) {
    return runProgram(QStringLiteral("sqlcipher"), {path},
                      "PRAGMA key = '" + AppConfig::text("database.passphrase").toUtf8() + "';\n" + statement.toUtf8() + "\n")
        .output;
}

int countPixels(const QImage& grab, const QRect& area, QRgb colour) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) found += grab.pixel(x, y) == colour ? 1 : 0;
    return found;
}

TEST(TodoTabSmoke, TheToDoTabShowsTheListsAndKeepsWhatTheUserTypes) {
    if (!XDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir state;
    QTemporaryDir data;
    ASSERT_TRUE(state.isValid() && data.isValid());
    writeTodoDatabase(appSupport(data));
    prepareStores(data);
    const QString file = appSupport(data) + QStringLiteral("/default/en_calendar_db.sqlite");

    XDisplay display(XDisplay::WindowManager::none, state.path(), QStringLiteral("1920x1080x24"));
    QProcess program;
    startProgram(program, data, {}, {.display = display.display(), .configEntries = {}});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return logText(data).contains(QStringLiteral("isLogin=false")) || program.state() != QProcess::Running; }, kStartBound))
        << logText(data).toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    const QString window = QString::fromLatin1(xdotool(display.display(), {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
    ASSERT_FALSE(window.isEmpty());
    xdotool(display.display(), {"search", "--sync", "--name", "^Inkwarden Tandro$", "windowfocus", "--sync"});
    const WindowGeometry place = geometryOf(display.display(), window);
    const int left = place.x + kRail;
    const int top = place.y;

    // The "all" entry (third row below the 8 px inset) is lit, the inbox row is not.
    const QRect allRow(left + 20, top + 8 + 2 * kRow + 4, kSideBar - 40, kRow - 8);
    const QRect inboxRow(left + 20, top + 8 + 4, kSideBar - 40, kRow - 8);
    QImage grab;
    ASSERT_TRUE(waitUntil([&] {
        grab = grabScreen(display.display(), QStringLiteral("todo_home.png"));
        return countPixels(grab, allRow, kLine) > allRow.width() * allRow.height() / 2;
    }, kShowBound));
    // The sidebar settles in steps after its first lit frame (its rows, then their counts): the start
    // is the first picture that the next one repeats.
    ASSERT_TRUE(waitUntil([&] {
        const QImage next = grabScreen(display.display(), QStringLiteral("todo_home.png"));
        const bool settled = next == grab;
        grab = next;
        return settled;
    }, kShowBound));
    const QImage home = grab;
    EXPECT_LT(countPixels(grab, inboxRow, kLine), inboxRow.width() * inboxRow.height() / 10);
    // The sidebar's border: its right edge at 210 px past the rail.
    EXPECT_GT(countPixels(grab, QRect(left + kSideBar - 1, top + place.height / 2, 1, 100), kLine), 90);
    // The new-task button and the overdue task's red label in the view.
    const QRect view(left + kSideBar, top, place.width - kRail - kSideBar, place.height);
    EXPECT_GT(countPixels(grab, QRect(view.left(), top + 56, view.width(), kRow), qRgb(0xD0, 0xE7, 0xF3)), 10000);
    int red = 0;  // the label's text, its edges blended into the background
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x) {
            const QColor c = grab.pixelColor(x, y);
            red += c.red() > 0xC0 && c.green() < 0x90 && c.blue() < 0x90 ? 1 : 0;
        }
    EXPECT_GT(red, 20);

    // A new list: the add button at the sidebar's foot, the name, Enter.
    click(display.display(), left + kSideBar / 2, top + place.height - kRow / 2 - 1);
    // The new group is stored before its row opens for the name.
    ASSERT_TRUE(waitUntil([&] { return sql(file, QStringLiteral("SELECT count(*) FROM task_group;")).trimmed() == QLatin1String("3"); }, kShowBound));
    // Then its name field shows, outlined in the accent colour.
    ASSERT_TRUE(waitUntil([&] {
        return countPixels(grabScreen(display.display(), QStringLiteral("todo_new_list.png")), QRect(left, top, kSideBar, place.height),
                           qRgb(0x36, 0x8B, 0xC1)) > 100;
    }, kShowBound));
    xdotool(display.display(), {"type", "--delay", "30", "Errands"});
    xdotool(display.display(), {"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return sql(file, QStringLiteral("SELECT title FROM task_group;")).contains(QStringLiteral("Errands")); }, kShowBound));

    // Back to the all view (the new list showed its own), then a new task: the button above the
    // sections, the title, Enter. It goes to the inbox.
    click(display.display(), left + kSideBar / 2, allRow.center().y());
    ASSERT_TRUE(waitUntil([&] {
        return countPixels(grabScreen(display.display(), QStringLiteral("todo_after_edits.png")), allRow, kLine) > allRow.width() * allRow.height() / 2;
    }, kShowBound));
    const int newTaskY = top + kTitle + kRow / 2;
    click(display.display(), view.left() + view.width() / 2, newTaskY);
    ASSERT_TRUE(waitUntil([&] {
        return countPixels(grabScreen(display.display(), QStringLiteral("todo_after_edits.png")), QRect(view.left(), newTaskY - kRow / 2, view.width(), kRow),
                           qRgb(0x36, 0x8B, 0xC1)) > 100;
    }, kShowBound));
    xdotool(display.display(), {"type", "--delay", "30", "Buy ink"});
    xdotool(display.display(), {"key", "Return"});
    const QString newTask = QStringLiteral("SELECT ifnull(task_list_id, 'inbox') || ' ' || status FROM task WHERE title = 'Buy ink';");
    ASSERT_TRUE(waitUntil([&] { return sql(file, newTask).trimmed() == QLatin1String("inbox needsAction"); }, kShowBound))
        << sql(file, newTask).toStdString();

    // The new task heads the inbox section, below its header: a click on its circle completes it.
    const int firstInboxRowY = top + kTitle + kRow + kNewTaskGap + kSectionHeader + kRow / 2;
    click(display.display(), view.left() + kSectionInset + kCircleCentre, firstInboxRowY);
    EXPECT_TRUE(waitUntil([&] { return sql(file, newTask).trimmed() == QLatin1String("inbox completed"); }, kShowBound))
        << sql(file, newTask).toStdString();
    // The inbox's count of open tasks is back to what it showed at the start.
    const QRect inboxCount(left + kSideBar - 40, inboxRow.top(), 32, inboxRow.height());
    EXPECT_TRUE(waitUntil([&] {
        return grabScreen(display.display(), QStringLiteral("todo_after_edits.png")).copy(inboxCount) == home.copy(inboxCount);
    }, kShowBound));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
}

}  // namespace
}  // namespace iw::test
