#pragma once
// TaskGroupController: the view of one list: a user group, the inbox, or the planned list with
// its overdue, today and upcoming sections. It fills TaskGroupState from TodoState whenever the
// shown entry changes and answers the view's actions through the local use cases: new task,
// status, edit, the selection, delete, move, due date, reordering inside a section, link
// clicks, and rename and delete of the shown group; every change is told on the to-do bus.
//
// A page-bound Lifecycle entry of DependencyRegistry::instance(). UI thread.

#include "calendar/app/states/task_group_state.h"
#include "calendar/app/states/todo_state.h"
#include "calendar/app/states/view_types.h"
#include "calendar/domain/db_usecase/move_use_cases.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "calendar/domain/db_usecase/task_use_cases.h"
#include "calendar/domain/open_link_usecase.h"
#include "core/clock.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/event_bus.h"

#include <QDateTime>
#include <QObject>
#include <QSinglePointEvent>

#include <memory>
#include <optional>

namespace iw::calendar {

class TaskGroupController final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The registered controller, made and registered (page-bound) when there is none.
    static std::shared_ptr<TaskGroupController> get();

    TaskGroupController();
    ~TaskGroupController() override;

    void onReady() override;
    void onClose() override;

    void refreshData();
    // refreshData 1 s later, once the database of another user is in place.
    void refreshDatabase();
    void clearTaskList();
    // The selected tasks in the order of the view's lists.
    TaskList getSelectedTasks() const;
    // The planned section of the translated title; an empty list for another text.
    TaskList getPlanTasks(const QString& title) const;

    QCoro::Task<> onNewTask(TaskPtr task);
    QCoro::Task<> onUpdateTaskStatus(TaskPtr task);
    QCoro::Task<> onUpdateTask(TaskPtr newTask, TaskPtr oldTask);

    void onSelectTask(const TaskPtr& task);
    void clearTaskSelectState();
    void onRightTask(const TaskPtr& task);
    void onCheckClickTaskItem(const QSinglePointEvent& event);

    QCoro::Task<> onDeleteTasks();
    QCoro::Task<> onMoveTask(TaskGroupPtr group);
    QCoro::Task<> onResetDate(std::optional<QDateTime> date);
    QCoro::Task<> onMoveSortTask(TaskPtr task, DragAndDropElement<TaskPtr> target);
    QCoro::Task<> onLickClick(TaskPtr task);
    void onChangeTitle(const QString& title);
    QCoro::Task<> onDeleteTaskGroup();

    TaskGroupState& state() { return taskGroupState_; }

signals:
    // The views of this controller rebuild.
    void refreshRequested();

private:
    void loadUserData();
    void loadPlanningData();
    void loadGroupData();
    bool showsPlanned() const;
    // The view's lists: the three sections in the planned view, else the open and completed.
    std::vector<const ui::ObservableList<TaskPtr>*> viewLists() const;

    std::shared_ptr<TodoState> todoState_;
    TaskGroupState taskGroupState_;
    std::shared_ptr<InsertLocalTaskUseCase> insertLocalTaskUseCase_;
    std::shared_ptr<UpdateTaskStatusUseCase> updateTaskStatusUseCase_;
    std::shared_ptr<UpdateTaskDueTimeUseCase> updateTaskDueTimeUseCase_;
    std::shared_ptr<DeleteTaskUseCase> deleteTaskUseCase_;
    std::shared_ptr<UpdateTaskUseCase> updateTaskUseCase_;
    std::shared_ptr<MoveTaskUseCase> moveTaskUseCase_;
    std::shared_ptr<MoveSortTaskUseCase> moveSortTaskUseCase_;
    std::shared_ptr<MoveSortPlanTaskUseCase> moveSortPlanTaskUseCase_;
    std::shared_ptr<DeleteTaskGroupUseCase> deleteTaskGroupUseCase_;
    std::shared_ptr<OpenLinkUseCase> openLinkUseCase_;
    std::optional<Subscription> subscription_;
    std::unique_ptr<Timer> refreshTimer_;
};

}  // namespace iw::calendar
