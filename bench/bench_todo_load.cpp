// The to-do page's load from a fresh database object (open, key, reads, records and counts of
// GetLocalTaskDataUseCase) over 10,000 tasks in 50 groups written by our own code, against the
// sqlcipher tool reading the same rows of the same file (key on standard input, output to
// /dev/null). The load must stay within kTargetRatio of the tool; each side counts its fastest
// of five runs.

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/get_local_task_data_use_case.h"
#include "lib_base/app_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <cstdlib>

namespace {

using namespace iw::calendar;

constexpr int kTasks = 10'000;
constexpr int kGroups = 50;
constexpr double kTargetRatio = 2.0;
const QString kUser = QStringLiteral("1001");

QString filePath() { return CalendarDatabase(_openConnection(kUser)).filePath(); }

void writeTable() {
    CalendarDatabase database(_openConnection(kUser));
    std::vector<TaskGroupData> groups;
    for (int g = 0; g < kGroups; ++g) {
        TaskGroupData group;
        group.taskListId = QStringLiteral("group-%1").arg(g);
        group.userId = kUser;
        group.title = QStringLiteral("List %1").arg(g);
        group.lastModified = group.createTime = 1709629621000 + g;
        groups.push_back(group);
    }
    std::vector<TaskData> tasks;
    for (int i = 0; i < kTasks; ++i) {
        TaskData task;
        task.taskId = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        task.taskListId = QStringLiteral("group-%1").arg(i % kGroups);
        task.title = QStringLiteral("Task number %1 with a title of ordinary length").arg(i);
        task.detail = QStringLiteral("A note on the task");
        task.status = i % 3 ? QStringLiteral("needsAction") : QStringLiteral("completed");
        task.lastModified = 1709629621000 + i;
        task.dueTime = i % 4 ? 0 : 1709629621000 + i * 60'000;
        task.sort = i / kGroups;
        task.sortTime = task.lastModified;
        task.hasSync = true;
        tasks.push_back(task);
    }
    QCoro::waitFor(database.insertTasks(std::move(tasks)));
    QCoro::waitFor(database.insertTaskGroup(std::move(groups)));
    QCoro::waitFor(database.close());
}

void BM_SqlcipherTool(benchmark::State& state) {
    const QString path = filePath();
    const QByteArray input = "PRAGMA key = '" + iw::AppConfig::text("database.passphrase").toUtf8() +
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
BENCHMARK(BM_SqlcipherTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The number of tasks the load answers, 0 on a failure.
QCoro::Task<std::size_t> loadedTasks(GetLocalTaskDataUseCase& load) {
    QCoro::Task<Either<DBTaskDataResponse>> loading = load.call();
    const Either<DBTaskDataResponse> loaded = co_await std::move(loading);
    co_return loaded.isValue() ? loaded.valueRef().taskList.size() : 0;
}

void BM_GetLocalTaskData(benchmark::State& state) {
    for (auto _ : state) {
        auto database = std::make_shared<CalendarDatabase>(_openConnection(kUser));
        GetLocalTaskDataUseCase load(
            std::make_shared<DBRepositoryImpl>(std::make_shared<DBDatasource>(database, kUser)));
        if (QCoro::waitFor(loadedTasks(load)) != kTasks) state.SkipWithError("tasks missing");
        QCoro::waitFor(database->close());
    }
}
BENCHMARK(BM_GetLocalTaskData)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_todo_load_data-XXXXXX"));
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    QCoreApplication app(argc, argv);
    writeTable();
    return iw::bench::runWithRatio(argc, argv, {"BM_SqlcipherTool/repeats:5/real_time", "BM_GetLocalTaskData/repeats:5/real_time",
                                                 "GetLocalTaskDataUseCase / sqlcipher tool", kTargetRatio});
}
