// The to-do tab's first paint over 10,000 tasks in 50 groups written by our own code: from the
// construction of CalendarApp (the data layer registered, the database opened, the load, the all
// view laid out) to its first frame grabbed offscreen, against the sqlcipher tool reading the same
// rows of the same file. The first paint must stay within kTargetRatio of the tool; each side
// counts its fastest of five runs. Each run starts without the to-do controllers and registrations
// the one before made, as the first showing of the tab does.

#include "support/ratio_main.h"
#include "support/todo_table.h"

#include <benchmark/benchmark.h>

#include "calendar/app/controllers/side_bar_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/pages/todo_main_pc_page.h"
#include "calendar/app/states/todo_state.h"
#include "calendar/app/views/pc_todo_all_fragment.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/calendar_app.h"
#include "calendar/injection.h"
#include "lib_base/auth_service.h"
#include "lib_base/settings_service.h"
#include "todo_screens.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <cstdlib>

namespace {

using namespace iw;
using namespace iw::calendar;

constexpr double kTargetRatio = 3.0;
// Signed out: the to-do tab reads the "default" database.
const QString kUser = QStringLiteral("default");
constexpr std::size_t kOpenTasks = iw::bench::kTodoTasks - (iw::bench::kTodoTasks + 2) / 3;

void BM_SqlcipherTool(benchmark::State& state) { iw::bench::sqlcipherReadsTodoTable(state, kUser); }
BENCHMARK(BM_SqlcipherTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The all view once it holds the loaded open tasks, or none yet.
PCTodoAllFragment* loadedAllView(CalendarApp& app) {
    auto* view = qobject_cast<PCTodoAllFragment*>(app.page()->currentFragment());
    return view && view->controller().state().taskList.items().size() == kOpenTasks ? view : nullptr;
}

// What the tab's first showing made, gone: the next run opens the database and loads afresh.
void closeTodoTab(CalendarApp* app) {
    delete app;
    DependencyRegistry& registry = DependencyRegistry::instance();
    registry.remove<SideBarController>({}, RemoveMode::force);
    registry.remove<TodoController>({}, RemoveMode::force);
    test::removeTodoScreens();
    QCoro::waitFor(injection::unregister());
    registry.remove<TodoState>({}, RemoveMode::force);
}

void BM_FirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        auto* app = new CalendarApp;
        app->resize(1280, 800);
        app->show();
        const QDeadlineTimer deadline(60000);
        PCTodoAllFragment* view = nullptr;
        while (!(view = loadedAllView(*app)) && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The view rebuilds from the event loop after the load.
        QApplication::processEvents();
        const QPixmap frame = app->grab();
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        if (!view || frame.isNull() || view->findChildren<TaskItemWidget*>().empty()) state.SkipWithError("the all view did not show the tasks");
        closeTodoTab(app);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir data(QDir::currentPath() + QStringLiteral("/bench_todo_first_paint_data-XXXXXX"));
    setenv("XDG_DATA_HOME", qPrintable(data.path()), 1);
    QApplication app(argc, argv);
    DependencyRegistry& registry = DependencyRegistry::instance();
    const auto auth = registry.put(std::make_shared<AuthService>(data.path() + QStringLiteral("/stores")));
    QCoro::waitFor(auth->init());
    const auto settings = registry.put(std::make_shared<SettingsService>(data.path() + QStringLiteral("/stores")));
    QCoro::waitFor(settings->init());
    iw::bench::writeTodoTable(kUser);
    const int result = iw::bench::runWithRatio(argc, argv, {"BM_SqlcipherTool/repeats:5/real_time", "BM_FirstPaint/repeats:5/manual_time",
                                                             "CalendarApp first paint / sqlcipher tool", kTargetRatio});
    registry.clear();
    return result;
}
