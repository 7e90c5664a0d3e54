#pragma once
// TodoAllController: the all and completed views. It turns TodoState into their sections and
// rows (rebuilt whenever the groups, the tasks or the shown entry change, while one of the two
// is shown) and answers their actions through the local use cases: new task (to the inbox),
// status, edit, the selection (Ctrl+click, secondary click, a press elsewhere), delete, move,
// due date, drops and link clicks; every change is told on the to-do bus.
//
// It also follows the signed-in user: on a change it stops the sync first, then puts the new
// user's database into the registered data source and closes the old one. showMergeToDefault-
// Dialog moves a former account's rows into the current (signed-out) database: copies that
// count as never synced, no deletion marks.
//
// A permanent Lifecycle entry of DependencyRegistry::instance(); the shell removes it when the
// home window closes. UI thread.

#include "calendar/app/states/task_all_state.h"
#include "calendar/app/states/todo_state.h"
#include "calendar/app/states/view_types.h"
#include "calendar/data/calendar_database.h"
#include "calendar/domain/db_usecase/move_use_cases.h"
#include "calendar/domain/db_usecase/task_use_cases.h"
#include "calendar/domain/open_link_usecase.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/event_bus.h"

#include <QDateTime>
#include <QObject>
#include <QSinglePointEvent>

#include <functional>
#include <memory>
#include <optional>

namespace iw::calendar {

class TodoAllController final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The registered controller, made and registered (permanent) when there is none.
    static std::shared_ptr<TodoAllController> get();

    TodoAllController();
    ~TodoAllController() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;

    void refreshData();
    // The view's tasks of the group, in the order of the loaded view.
    TaskList getTaskList(const TaskGroupEntity& group) const;

    QCoro::Task<> onNewTask(TaskPtr task);
    QCoro::Task<> updateTaskStatus(TaskPtr task);
    QCoro::Task<> onUpdateTask(TaskPtr newTask, TaskPtr oldTask);

    void onSelectTask(const TaskPtr& task);
    void clearTaskSelectState();
    void onRightTask(const TaskPtr& task);
    void onCheckClickTaskItem(const QSinglePointEvent& event);

    QCoro::Task<> onDeleteTasks();
    QCoro::Task<> onMoveTask(TaskGroupPtr group);
    QCoro::Task<> onResetDate(std::optional<QDateTime> date);
    QCoro::Task<> onDragTask(TaskPtr task, DragAndDropElement<TaskPtr> target);
    QCoro::Task<> onLickClick(TaskPtr task);

    QCoro::Task<> showMergeToDefaultDialog(QString userId);

    TaskAllState& state() const { return *taskAllState_; }

signals:
    // The views of this controller rebuild.
    void refreshRequested();

private:
    void updateData(const TaskGroupList& groups);
    void loadUncompletedData();
    void loadCompletedData();
    void trimGroupTaskList(const TaskGroupPtr& group);
    TaskGroupPtr sectionOf(const TaskEntity& task) const;
    QCoro::Task<> onUserChanged();
    QCoro::Task<> mergeRows(std::shared_ptr<CalendarDatabase> former);

    std::shared_ptr<TaskAllState> taskAllState_;
    std::shared_ptr<TodoState> todoState_;
    std::shared_ptr<UpdateTaskStatusUseCase> updateTaskStatusUseCase_;
    std::shared_ptr<UpdateTaskDueTimeUseCase> updateTaskDueTimeUseCase_;
    std::shared_ptr<UpdateTaskUseCase> updateTaskUseCase_;
    std::shared_ptr<DeleteTaskUseCase> deleteTaskUseCase_;
    std::shared_ptr<InsertLocalTaskUseCase> insertLocalTaskUseCase_;
    std::shared_ptr<MoveTaskUseCase> moveTaskUseCase_;
    std::shared_ptr<OpenLinkUseCase> openLinkUseCase_;
    std::optional<Subscription> subscription_;
    std::function<void()> userListenerRemover_;
};

}  // namespace iw::calendar
