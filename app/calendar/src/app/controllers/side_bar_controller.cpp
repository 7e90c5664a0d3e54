#include "calendar/app/controllers/side_bar_controller.h"

#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "app/controllers/controller_steps.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/common/logd.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace iw::calendar {
namespace {

TodoEventBus& bus() { return EventBusManager::eventBus(); }

// The end of a drag in the view it came from ("group": the group view, else the all view),
// which then reloads (the group view only after a move).
void stopMoveIn(const QString& from, bool moved) {
    // Any other origin, an empty one included, counts as the all view. That view refreshes even
    // when nothing was moved; the group view reloads only for a real move.
    if (from == QLatin1String("group")) {
        bus().fire(TaskGroupEvent{TaskGroupEventAction::stopMoveTask});
        if (moved) bus().fire(TaskGroupEvent{TaskGroupEventAction::refreshData});
    } else {
        bus().fire(TodoAllEvent{TodoAllEventAction::stopMoveTask});
        bus().fire(TodoAllEvent{TodoAllEventAction::refresh});
    }
}

std::shared_ptr<DBRepository> repository() { return note::injection::locator().find<DBRepository>(); }

}  // namespace

std::shared_ptr<SideBarController> SideBarController::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // The first call creates and registers the controller; later calls find that same instance, so
    // its callers share one state.
    if (registry.isRegistered<SideBarController>()) return registry.find<SideBarController>();
    logd(QStringLiteral("SideBarController get error: not registered"));
    return registry.put(std::make_shared<SideBarController>());
}

SideBarController::SideBarController()
    : todoState_(TodoState::get()),
      insertLocalTaskGroupUseCase_(std::make_shared<InsertLocalTaskGroupUseCase>(repository())),
      deleteTaskGroupUseCase_(std::make_shared<DeleteTaskGroupUseCase>(repository())),
      moveTaskUseCase_(std::make_shared<MoveTaskUseCase>(repository())) {
    // Called for its side effect: the group controller connects to viewTaskGroup in its
    // constructor, so it must exist before the first group is chosen here, or it would miss that
    // change.
    TaskGroupController::get();
}

// The group is taken by value because it is replaced by the equal entry of the shared list. The
// view then works on the record the side bar shows, and a later change of title or count is seen
// in both. When no entry is equal, the given record itself is shown.
void SideBarController::updateViewTaskGroup(TaskGroupPtr group) {
    logd(QStringLiteral("sidebar controller updateViewTaskGroup taskGroupEntity:") + group->toString());
    group->setIsSelected(true);
    // Each entry gets its flag set, so the previous selection is cleared in the same pass.
    // Equality covers taskListId, userId and title; for the virtual lists, which have no
    // taskListId, the title tells them apart.
    for (const TaskGroupPtr& entry : todoState_->taskGroupList.items()) {
        const bool same = *entry == *group;
        entry->setIsSelected(same);
        if (same) group = entry;
    }
    todoState_->viewTaskGroup.setValue(group);
    if (group->taskListId && !hasVirtualTitle(*group, allKey) && !hasVirtualTitle(*group, completedKey))
        bus().fire(TaskGroupEvent{TaskGroupEventAction::pageChange});
    else bus().fire(TodoAllEvent{TodoAllEventAction::pageChange});
}

void SideBarController::onTaskGroupClick(const TaskGroupPtr& group) {
    updateViewTaskGroup(group);
    fireMain(TodoMainEventAction::refreshUI);
}

void SideBarController::clearTaskGroupFocus() {
    for (const TaskGroupPtr& entry : todoState_->taskGroupList.items()) entry->setIsNew(false);
}

QCoro::Task<> SideBarController::onNewTaskGroup() {
    // The controller may be destroyed while the call is suspended. The QPointer then reads null,
    // and the local shared_ptr keeps the use case alive until its coroutine has ended.
    const QPointer<SideBarController> self(this);
    const std::shared_ptr<InsertLocalTaskGroupUseCase> inserting = insertLocalTaskGroupUseCase_;
    QCoro::Task<Either<TaskGroupPtr>> making =
        inserting->call(InsertLocalTaskGroupParams{iw::tr(QStringLiteral("to_do_no_title_task_group")), todoState_->taskGroupList.items()});
    const Either<TaskGroupPtr> made = co_await std::move(making);
    if (!self || made.isFailure()) co_return;
    const TaskGroupPtr group = made.valueRef();
    // The old flags are cleared first, so that only the new group carries isNew.
    clearTaskGroupFocus();
    group->setIsNew(true);
    // Appending comes before updateViewTaskGroup, which searches this list for the entry to mark
    // and show.
    todoState_->taskGroupList.append(group);
    updateViewTaskGroup(group);
    emit refreshRequested();
    // The to-do controller is refreshed only if it is registered already; it is not created for
    // this.
    if (DependencyRegistry::instance().isRegistered<TodoController>()) emit DependencyRegistry::instance().find<TodoController>()->refreshRequested();
}

QCoro::Task<> SideBarController::onUpdateTaskGroup(TaskGroupPtr group) {
    // Nothing is stored here. The group travels with the event, and the listener for
    // updateTaskGroup does the rest.
    bus().fire(TodoMainEvent{TodoMainEventAction::updateTaskGroup, std::move(group)});
    co_return;
}

QCoro::Task<> SideBarController::onDeleteTaskGroup(TaskGroupPtr group) {
    const QPointer<SideBarController> self(this);
    const std::shared_ptr<DeleteTaskGroupUseCase> deleting = deleteTaskGroupUseCase_;
    QCoro::Task<Either<bool>> removing = deleting->call(DeleteTaskGroupParams{group, todoState_->taskList.items()});
    const Either<bool> removed = co_await std::move(removing);
    if (!self || removed.isFailure()) co_return;
    const TaskGroupPtr shown = todoState_->viewTaskGroup.value();
    // The group view is told only when the deleted group is the one on screen. Deleting another
    // group leaves the shown tasks as they are.
    if (shown && *shown == *group) bus().fire(TaskGroupEvent{TaskGroupEventAction::onDeletedCurrentTaskGroup});
    // The order matters: deleted tasks and groups leave the shared lists before the counts are
    // taken, and the sync is asked for last.
    for (TodoMainEventAction action : {TodoMainEventAction::trimTaskList, TodoMainEventAction::trimTaskGroupList,
                                       TodoMainEventAction::refreshTaskGroupNum, TodoMainEventAction::syncTaskData})
        fireMain(action);
}

QCoro::Task<> SideBarController::onMoveTask(QString itemData, TaskGroupPtr destination) {
    logd(QStringLiteral("SideBarController moveTask itemData:") + itemData + QStringLiteral(", destTaskGroup:") + destination->toString());
    // The drag text is a JSON object such as {"data": "<task as JSON text>", "from": "group"}; the
    // task is a string inside it and is parsed a second time below. Text that is no object gives
    // an empty one, so both values read as "".
    const QJsonObject item = QJsonDocument::fromJson(itemData.toUtf8()).object();
    const QString data = item.value(QLatin1String("data")).toString();
    const QString from = item.value(QLatin1String("from")).toString();
    // All, planned and completed are filters, not places a task can belong to, so a drop there
    // only ends the drag. The inbox is not in this test: a drop on it does move the task.
    if (isVirtualList(*destination, allKey) || isVirtualList(*destination, plannedKey) || isVirtualList(*destination, completedKey)) {
        stopMoveIn(from, false);
        co_return;
    }
    if (data.isEmpty()) co_return;
    TaskPtr dragged;
    try {
        dragged = TaskEntity::fromJson(data);
    } catch (const RecordError& error) {
        logd(QStringLiteral("SideBarController moveTask unreadable task:") + QString::fromUtf8(error.what()));
        co_return;
    }
    TaskList moving;
    // The parsed task is only a copy. The move has to change the shared record the views hold, so
    // that record is looked up by taskId.
    for (const TaskPtr& task : todoState_->taskList.items())
        if (task->taskId == dragged->taskId) moving.push_back(task);
    const QPointer<SideBarController> self(this);
    const std::shared_ptr<MoveTaskUseCase> mover = moveTaskUseCase_;
    QCoro::Task<Either<bool>> movingTask = mover->call(moveOnto(std::move(moving), todoState_->taskList.items(), std::move(destination)));
    const Either<bool> moved = co_await std::move(movingTask);
    if (!self || moved.isFailure()) co_return;
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    stopMoveIn(from, true);
    fireMain(TodoMainEventAction::syncTaskData);
}

}  // namespace iw::calendar
