#pragma once
// TodoController: the to-do tab as a whole. It loads the groups and tasks of the local database
// into the shared TodoState, keeping the user's group objects (and their flags) across reloads
// and re-pointing the shown entry to its new object; trims what was deleted, recounts the open
// tasks, runs a sync on request (signed in, binding not "unbind") and reloads after it, runs the
// automatic sync, and answers the to-do main events, the home window's tab changes (tab 1
// reloads) and a change of the setting "language" (reload: the virtual lists change titles).
//
// A page-bound Lifecycle entry of DependencyRegistry::instance(). Built before the to-do tab, it
// runs the to-do registrations itself when they are missing. Close and stopAutoSync dispose of
// the sync driver first (its debounce and any running run stopped), so nothing of a sync reaches
// a database being closed. Loads may overlap; each applies its own result. UI thread.

#include "calendar/app/states/todo_state.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "calendar/domain/get_local_task_data_use_case.h"
#include "calendar/domain/sync/auto_sync_use_case.h"
#include "calendar/domain/sync/get_bind_status_use_case.h"
#include "calendar/domain/sync/sync_data_use_case.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/event_bus.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace iw::calendar {

class TodoController final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The registered controller, made and registered when there is none.
    static std::shared_ptr<TodoController> get();

    TodoController();
    ~TodoController() override;

    void onReady() override;
    void onClose() override;

    QCoro::Task<> loadTaskData();
    QCoro::Task<> syncTaskData(bool force = false);
    // After the signed-in user changed: reload, and 1 s later restart the automatic sync when
    // someone is signed in.
    void refreshDatabase();
    void stopAutoSync();

    void tidyTaskGroupList(const TaskGroupList& loaded);
    void tidyTaskList(const TaskList& loaded);
    void trimTaskGroupList();
    void trimTaskList();
    void refreshTaskGroupNum();
    QCoro::Task<> updateTaskGroup(TaskGroupPtr group);

    TodoState& state() const { return *todoState_; }
    SyncDataUseCase& syncDataUseCase() const { return *syncDataUseCase_; }

signals:
    // The screens bound to this controller rebuild.
    void refreshRequested();

private:
    void startAutoSync();
    void handle(const TodoMainEvent& event);
    void applyLoaded(const DBTaskDataResponse& loaded);
    void repointViewTaskGroup(const TaskGroupList& loaded);

    std::shared_ptr<TodoState> todoState_;
    std::shared_ptr<UpdateLocalTaskGroupUseCase> updateLocalTaskGroupUseCase_;
    std::shared_ptr<GetLocalTaskDataUseCase> getLocalTaskDataUseCase_;
    std::unique_ptr<SyncDataUseCase> syncDataUseCase_;
    std::unique_ptr<AutoSyncUseCase> autoSyncUseCase_;
    std::shared_ptr<GetBindStatusUseCase> bindStatusUseCase_;
    std::optional<Subscription> todoMainSubscription_, tabChangeSubscription_;
    std::function<void()> languageListenerRemover_;
    std::unique_ptr<Timer> restartTimer_;
};

}  // namespace iw::calendar
