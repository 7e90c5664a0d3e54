#pragma once
// SideBarController: the to-do sidebar's actions. A click shows the entry (the views are told
// through TaskGroupEvent pageChange for a user group, TodoAllEvent pageChange for the virtual
// lists); a new group is titled uniquely, appended and shown ready for editing; a rename goes to
// the main controller; a delete takes the group's tasks with it and trims, recounts and syncs; a
// task dropped on an entry moves there (refused on the all, planned and completed lists).
//
// The item data of a dragged task: the JSON object {"data": <TaskEntity::toJson>, "from": "group"
// or "all"}. A page-bound Lifecycle entry of DependencyRegistry::instance(). UI thread.

#include "calendar/app/states/todo_state.h"
#include "calendar/app/states/ui_state.h"
#include "calendar/domain/db_usecase/move_use_cases.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "lib_base/dependency_registry.h"

#include <QObject>

namespace iw::calendar {

class SideBarController final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The registered controller, made and registered (page-bound) when there is none.
    static std::shared_ptr<SideBarController> get();

    SideBarController();

    void onClose() override { uiState.dispose(); }

    void onTaskGroupClick(const TaskGroupPtr& group);
    void updateViewTaskGroup(TaskGroupPtr group);
    QCoro::Task<> onNewTaskGroup();
    void clearTaskGroupFocus();
    QCoro::Task<> onUpdateTaskGroup(TaskGroupPtr group);
    QCoro::Task<> onDeleteTaskGroup(TaskGroupPtr group);
    QCoro::Task<> onMoveTask(QString itemData, TaskGroupPtr destination);

    UiState uiState;

signals:
    // The sidebar (and the views of the main controller) rebuild.
    void refreshRequested();

private:
    std::shared_ptr<TodoState> todoState_;
    std::shared_ptr<InsertLocalTaskGroupUseCase> insertLocalTaskGroupUseCase_;
    std::shared_ptr<DeleteTaskGroupUseCase> deleteTaskGroupUseCase_;
    std::shared_ptr<MoveTaskUseCase> moveTaskUseCase_;
};

}  // namespace iw::calendar
