// The to-do page's load from a fresh database object (open, key, reads, records and counts of
// GetLocalTaskDataUseCase) over 10,000 tasks in 50 groups written by our own code, against the
// sqlcipher tool reading the same rows of the same file (key on standard input, output to
// /dev/null). The load must stay within kTargetRatio of the tool; each side counts its fastest
// of five runs.

#include "support/ratio_main.h"
#include "support/todo_table.h"

#include <benchmark/benchmark.h>

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/get_local_task_data_use_case.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <cstdlib>

namespace {

using namespace iw::calendar;

constexpr double kTargetRatio = 2.0;
const QString kUser = QStringLiteral("1001");

void BM_SqlcipherTool(benchmark::State& state) { iw::bench::sqlcipherReadsTodoTable(state, kUser); }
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
        if (QCoro::waitFor(loadedTasks(load)) != iw::bench::kTodoTasks) state.SkipWithError("tasks missing");
        QCoro::waitFor(database->close());
    }
}
BENCHMARK(BM_GetLocalTaskData)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_todo_load_data-XXXXXX"));
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    QCoreApplication app(argc, argv);
    iw::bench::writeTodoTable(kUser);
    return iw::bench::runWithRatio(argc, argv, {"BM_SqlcipherTool/repeats:5/real_time", "BM_GetLocalTaskData/repeats:5/real_time",
                                                 "GetLocalTaskDataUseCase / sqlcipher tool", kTargetRatio});
}
