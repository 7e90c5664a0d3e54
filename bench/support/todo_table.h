#pragma once
// The to-do benchmarks' table and baseline: 10,000 tasks in 50 groups written by our own code for
// a user's database, and the sqlcipher tool reading the same rows of that file (key on standard
// input, output to /dev/null).

#include "calendar/data/calendar_database.h"
#include "lib_base/app_config.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <qcoro/qcorotask.h>

namespace iw::bench {

inline constexpr int kTodoTasks = 10'000;
inline constexpr int kTodoGroups = 50;

// Every third task completed, every fourth dated.
inline void writeTodoTable(const QString& user) {
    using namespace iw::calendar;
    CalendarDatabase database(_openConnection(user));
    std::vector<TaskGroupData> groups;
    for (int g = 0; g < kTodoGroups; ++g) {
        TaskGroupData group;
        group.taskListId = QStringLiteral("group-%1").arg(g);
        group.userId = user;
        group.title = QStringLiteral("List %1").arg(g);
        group.lastModified = group.createTime = 1709629621000 + g;
        groups.push_back(group);
    }
    std::vector<TaskData> tasks;
    for (int i = 0; i < kTodoTasks; ++i) {
        TaskData task;
        task.taskId = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        task.taskListId = QStringLiteral("group-%1").arg(i % kTodoGroups);
        task.title = QStringLiteral("Task number %1 with a title of ordinary length").arg(i);
        task.detail = QStringLiteral("A note on the task");
        task.status = i % 3 ? QStringLiteral("needsAction") : QStringLiteral("completed");
        task.lastModified = 1709629621000 + i;
        task.dueTime = i % 4 ? 0 : 1709629621000 + i * 60'000;
        task.sort = i / kTodoGroups;
        task.sortTime = task.lastModified;
        task.hasSync = true;
        tasks.push_back(task);
    }
    QCoro::waitFor(database.insertTasks(std::move(tasks)));
    QCoro::waitFor(database.insertTaskGroup(std::move(groups)));
    QCoro::waitFor(database.close());
}

inline QString todoTablePath(const QString& user) { return calendar::CalendarDatabase(calendar::_openConnection(user)).filePath(); }

// The baseline: the tool reads the live rows of both tables, once per iteration.
inline void sqlcipherReadsTodoTable(benchmark::State& state, const QString& user) {
    const QString path = todoTablePath(user);
    const QByteArray input = "PRAGMA key = '" + AppConfig::text("database.passphrase").toUtf8() +
                             "';\nSELECT * FROM task WHERE deleted = 0; SELECT * FROM task_group WHERE deleted = 0;\n";
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.start(QStringLiteral("sqlcipher"), {path});
        tool.write(input);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0) state.SkipWithError("sqlcipher failed");
    }
}

}  // namespace iw::bench
