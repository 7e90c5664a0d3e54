#include "calendar/app/controllers/todo_all_controller.h"

#include "calendar/app/controllers/task_link_click.h"
#include "app/controllers/controller_steps.h"
#include "app/controllers/todo_registrations.h"
#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/common/logd.h"
#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/db_usecase/task_group_use_cases.h"
#include "lib_base/auth_service.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"

#include <QPointer>

#include <algorithm>

namespace iw::calendar {
namespace {

// Takes the list by value, so the caller's order stays as it was, though the tasks themselves are
// shared. The sort is ascending and stable: tasks with equal keys keep their relative order.
TaskList sortedBy(TaskList tasks, std::int64_t TaskEntity::*field) {
    std::stable_sort(tasks.begin(), tasks.end(), [field](const TaskPtr& a, const TaskPtr& b) { return (*a).*field < (*b).*field; });
    return tasks;
}

// The rows of a former account as the current database keeps them: never synced (the next
// account's sync creates them rather than deleting them as gone from its cloud), no deletion
// marks.
template <class Row>
std::vector<Row> unsyncedCopies(const std::vector<Row>& rows) {
    std::vector<Row> copies;
    for (const Row& row : rows) {
        if (row.deleted) continue;
        // The round trip through JSON gives a separate row, so clearing hasSync leaves the source
        // row as it was read.
        Row copy = Row::fromJson(row.toJson());
        copy.hasSync = false;
        copies.push_back(std::move(copy));
    }
    return copies;
}

}  // namespace

std::shared_ptr<TodoAllController> TodoAllController::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // Falls back to registering a permanent instance under an empty tag, so a caller gets a
    // controller even before one was set up; the log line marks that case.
    if (registry.isRegistered<TodoAllController>()) return registry.find<TodoAllController>();
    logd(QStringLiteral("TodoAllController get error: not registered"));
    return registry.put(std::make_shared<TodoAllController>(), {.tag = {}, .permanence = Permanence::permanent});
}

TodoAllController::TodoAllController()
    : taskAllState_(TaskAllState::get()),
      todoState_(TodoState::get()),
      updateTaskStatusUseCase_(std::make_shared<UpdateTaskStatusUseCase>(registered<DBRepository>())),
      updateTaskDueTimeUseCase_(std::make_shared<UpdateTaskDueTimeUseCase>(registered<DBRepository>())),
      updateTaskUseCase_(std::make_shared<UpdateTaskUseCase>(registered<DBRepository>())),
      deleteTaskUseCase_(std::make_shared<DeleteTaskUseCase>(registered<DBRepository>())),
      insertLocalTaskUseCase_(std::make_shared<InsertLocalTaskUseCase>(registered<DBRepository>())),
      moveTaskUseCase_(std::make_shared<MoveTaskUseCase>(registered<DBRepository>())) {
    // The three sources share one rebuild, which always starts from the current groups, whichever
    // of them changed. Passing this as the connection context ends the connections when the
    // controller is destroyed, which the captured this relies on.
    const auto rebuild = [this] { updateData(todoState_->taskGroupList.items()); };
    connect(todoState_->taskGroupList.notifier(), &ui::ObservableNotifier::changed, this, rebuild);
    connect(todoState_->taskList.notifier(), &ui::ObservableNotifier::changed, this, rebuild);
    connect(todoState_->viewTaskGroup.notifier(), &ui::ObservableNotifier::changed, this, rebuild);
}

TodoAllController::~TodoAllController() = default;

void TodoAllController::onInit() {
    // The listener holds a QPointer, so a user change arriving after the controller is gone does
    // nothing. The returned remover is kept for onClose.
    userListenerRemover_ = DependencyRegistry::instance().find<AuthService>()->listenKey(
        auth_keys::user, [self = QPointer<TodoAllController>(this)](const StoreJson&) {
            if (self) startDetached(self->onUserChanged());
        });
}

void TodoAllController::onReady() {
    // This handler captures a bare this, so the subscription must not outlive the controller;
    // onClose resets it.
    subscription_ = EventBusManager::eventBus().on<TodoAllEvent>([this](const TodoAllEvent& event) {
        switch (event.action) {
        case TodoAllEventAction::refresh: refreshData(); break;
        case TodoAllEventAction::stopMoveTask: taskAllState_->moveTask.setValue(nullptr); break;
        case TodoAllEventAction::pageChange: taskAllState_->isFragmentChanged = todoState_->notePageChange(); break;
        }
    });
    refreshData();
}

void TodoAllController::onClose() {
    subscription_.reset();
    // The exchange empties the member before the remover runs, so a second onClose finds nothing
    // to call.
    if (userListenerRemover_) std::exchange(userListenerRemover_, {})();
    taskAllState_->dispose();
}

void TodoAllController::refreshData() { updateData(todoState_->taskGroupList.items()); }

void TodoAllController::updateData(const TaskGroupList& groups) {
    const TaskGroupPtr shown = todoState_->viewTaskGroup.value();
    // An ordinary list, one with an id and neither virtual title, leaves taskAllState_ untouched.
    // With no list shown the rebuild goes on and ends in the completed branch below, since only
    // the all list selects the other one.
    if (shown && shown->taskListId && !hasVirtualTitle(*shown, completedKey) && !hasVirtualTitle(*shown, allKey)) return;
    TaskAllState& state = *taskAllState_;
    // The row positions belong to the rows about to be replaced; onCheckClickTaskItem looks up
    // presses through them.
    state.taskRectKeys.clear();
    TaskGroupList sections;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(sections),
                 [](const TaskGroupPtr& g) { return !isVirtualList(*g, allKey) && !isVirtualList(*g, completedKey); });
    // Move targets are copied before the load step trims the sections, so a list without tasks is
    // still offered as a target although it has no section. With all, completed, planned, Work and
    // an empty Home, the targets are Work and Home, and the sections still include planned until
    // the load step drops it.
    TaskGroupList targets;
    std::copy_if(sections.begin(), sections.end(), std::back_inserter(targets), [](const TaskGroupPtr& g) { return !isVirtualList(*g, plannedKey); });
    state.moveGroupList.assign(std::move(targets));
    state.taskGroupList.assign(std::move(sections));
    if (shown && isVirtualList(*shown, allKey)) {
        state.taskGroupType = TaskGroupType::all;
        loadUncompletedData();
    } else {
        state.taskGroupType = TaskGroupType::completed;
        loadCompletedData();
    }
    emit refreshRequested();
}

void TodoAllController::loadUncompletedData() {
    TaskAllState& state = *taskAllState_;
    // Relies on the count stored in each group, not on the task list, so the counts have to be
    // current for a section to appear or vanish correctly.
    state.taskGroupList.removeIf([](const TaskGroupPtr& g) { return isVirtualList(*g, plannedKey) || g->taskNum() <= 0; });
    TaskList open;
    const TaskList& all = todoState_->taskList.items();
    std::copy_if(all.begin(), all.end(), std::back_inserter(open), [](const TaskPtr& t) { return t->status != statusCompleted; });
    state.taskList.assign(std::move(open));
}

void TodoAllController::loadCompletedData() {
    TaskAllState& state = *taskAllState_;
    const TaskList& all = todoState_->taskList.items();
    // Here the tasks themselves are searched, since the stored count is not consulted: a section
    // with three tasks stays if one is completed and goes if none is. Ids are compared as
    // optionals, so a group without an id matches the tasks without one.
    state.taskGroupList.removeIf([&](const TaskGroupPtr& g) {
        return isVirtualList(*g, plannedKey) || std::none_of(all.begin(), all.end(), [&](const TaskPtr& t) {
                   return t->taskListId == g->taskListId && t->status == statusCompleted;
               });
    });
    TaskList completed;
    std::copy_if(all.begin(), all.end(), std::back_inserter(completed), [](const TaskPtr& t) { return t->status == statusCompleted; });
    state.taskList.assign(std::move(completed));
}

// Reads the rows already filtered by the last updateData, so a section holds only open or only
// completed tasks, and the comparison follows the same taskGroupType. The result is a new list;
// the state's own order is not changed.
TaskList TodoAllController::getTaskList(const TaskGroupEntity& group) const {
    TaskList tasks;
    const TaskList& all = taskAllState_->taskList.items();
    std::copy_if(all.begin(), all.end(), std::back_inserter(tasks), [&](const TaskPtr& t) { return t->taskListId == group.taskListId; });
    sortTasks(tasks, taskAllState_->taskGroupType == TaskGroupType::completed ? &taskCompletedSort : &taskSort);
    return tasks;
}

// Gives null when the task's list has no section in the present view, for example after its last
// matching task left; callers have to check.
TaskGroupPtr TodoAllController::sectionOf(const TaskEntity& task) const {
    const TaskGroupList& sections = taskAllState_->taskGroupList.items();
    const auto at = std::find_if(sections.begin(), sections.end(), [&](const TaskGroupPtr& g) { return g->taskListId == task.taskListId; });
    return at == sections.end() ? nullptr : *at;
}

QCoro::Task<> TodoAllController::onNewTask(TaskPtr task) {
    // A new task goes to the inbox, the tasks without a list id, whatever id it arrived with.
    task->taskListId.reset();
    // The time is set before the id, because makeTodoId combines the title with this very value; a
    // missing title counts as an empty string.
    task->lastModified = nowMillis();
    task->status = statusNeedsAction;
    task->taskId = makeTodoId(task->title.value_or(QString()), *task->lastModified);
    TaskList inbox;
    const TaskList& all = todoState_->taskList.items();
    std::copy_if(all.begin(), all.end(), std::back_inserter(inbox), [](const TaskPtr& t) { return !t->taskListId; });
    // The controller may be destroyed while the coroutine is suspended. The QPointer tells
    // afterwards whether members may still be touched, and the local shared_ptr keeps the use case
    // alive during the call. The other edits below follow the same pattern.
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<InsertLocalTaskUseCase> inserting = insertLocalTaskUseCase_;
    QCoro::Task<Either<QString>> adding =
        inserting->call(InsertLocalTaskParams{task, shared(sortedBy(std::move(inbox), &TaskEntity::sort)), shared(all)});
    const Either<QString> added = co_await std::move(adding);
    if (!self) co_return;
    if (added.isFailure()) {
        logd(QStringLiteral("onNewTask error:") + added.failureRef().message);
        co_return;
    }
    fireMain(TodoMainEventAction::loadTaskData);
    refreshData();
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TodoAllController::updateTaskStatus(TaskPtr task) {
    // Looked up before the wait, since a rebuild meanwhile may drop the section from the state;
    // the shared pointer keeps the group usable.
    const TaskGroupPtr section = sectionOf(*task);
    // The use case gets the task's neighbours in the same list as two sequences, open ones ordered
    // by sort and completed ones by sortCompleted. A task that is neither open nor completed goes
    // into neither.
    TaskList open, completed;
    for (const TaskPtr& t : taskAllState_->taskList.items()) {
        if (t->taskListId != task->taskListId) continue;
        if (t->isOpen()) open.push_back(t);
        else if (t->status == statusCompleted) completed.push_back(t);
    }
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<UpdateTaskStatusUseCase> updating = updateTaskStatusUseCase_;
    QCoro::Task<Either<bool>> changing = updating->call(UpdateTaskStatusParams{
        task, shared(sortedBy(std::move(open), &TaskEntity::sort)), shared(sortedBy(std::move(completed), &TaskEntity::sortCompleted))});
    const Either<bool> changed = co_await std::move(changing);
    if (!self) co_return;
    if (changed.isFailure()) {
        logd(QStringLiteral("updateTaskStatus failed:") + changed.failureRef().message);
        co_return;
    }
    // Without a section in view there is nothing to trim, but the recount and the sync still
    // follow.
    if (section) trimGroupTaskList(section);
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    emit refreshRequested();
    fireMain(TodoMainEventAction::syncTaskData);
}

// A task just completed leaves the view at once, and its section with its last open task,
// before the recount rebuilds the view.
void TodoAllController::trimGroupTaskList(const TaskGroupPtr& group) {
    TaskAllState& state = *taskAllState_;
    state.taskList.removeIf([](const TaskPtr& t) { return t->status == statusCompleted; });
    const TaskList& left = state.taskList.items();
    // Counted afresh rather than decremented, so repeated calls give the same number. If a section
    // had two open tasks and one was completed, the count becomes 1 and the section stays; when
    // the other follows, it becomes 0 and the section is removed.
    const int open = static_cast<int>(
        std::count_if(left.begin(), left.end(), [&](const TaskPtr& t) { return t->taskListId == group->taskListId && t->isOpen(); }));
    group->setTaskNum(open);
    if (open <= 0) state.taskGroupList.removeIf([&](const TaskGroupPtr& g) { return g == group; });
}

QCoro::Task<> TodoAllController::onUpdateTask(TaskPtr newTask, TaskPtr oldTask) {
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<UpdateTaskUseCase> updating = updateTaskUseCase_;
    // Both versions of the task are passed along with the whole task list, not just the rows in
    // view. If saving fails the message is logged and no event goes out.
    QCoro::Task<Either<bool>> saving =
        updating->call(UpdateTaskParams{std::move(newTask), std::move(oldTask), shared(todoState_->taskList.items())});
    const Either<bool> saved = co_await std::move(saving);
    if (!self) co_return;
    if (saved.isFailure()) {
        logd(QStringLiteral("onUpdateTask failed：") + saved.failureRef().message);
        co_return;
    }
    emit refreshRequested();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

void TodoAllController::onSelectTask(const TaskPtr& task) {
    ui::ObservableList<TaskPtr>& selected = taskAllState_->selectedTasks;
    // Each call toggles the flag, and selectedTasks must follow it. Deselecting removes by
    // sameTask, while selecting appends only if no equal task is present, so a task is not listed
    // twice.
    task->setIsSelected(!task->isSelected());
    if (!task->isSelected()) {
        selected.removeIf([&](const TaskPtr& t) { return t->sameTask(*task); });
        return;
    }
    if (std::none_of(selected.items().begin(), selected.items().end(), [&](const TaskPtr& t) { return *t == *task; })) selected.append(task);
}

void TodoAllController::clearTaskSelectState() {
    taskAllState_->selectedTasks.clear();
    // The selection lives in two places, the list and a flag on each task, and both have to be
    // reset. The flags are cleared on the tasks in the current view.
    for (const TaskPtr& t : taskAllState_->taskList.items()) t->setIsSelected(false);
}

void TodoAllController::onRightTask(const TaskPtr& task) {
    // A right click inside the selection keeps it whole: with three tasks selected, clicking one
    // of them leaves all three. Clicking a fourth leaves only that one selected.
    if (task->isSelected()) return;
    taskAllState_->selectedTasks.clear();
    task->setIsSelected(true);
    taskAllState_->selectedTasks.append(task);
    for (const TaskPtr& t : taskAllState_->taskList.items())
        if (!t->sameTask(*task)) t->setIsSelected(false);
}

void TodoAllController::onCheckClickTaskItem(const QSinglePointEvent& event) {
    // A row inside a folded section is not on screen: a press there counts as empty space.
    const TaskPtr pressed = taskAllState_->taskRectKeys.taskAt(event.globalPosition().toPoint(), [this](const TaskEntity& t) {
        const TaskGroupPtr section = sectionOf(t);
        return !section || !section->isExpand;
    });
    // Clears the selection on empty space, or on a secondary press over an unselected row. Other
    // presses on a row leave the selection as it is.
    if (!pressed || (isSecondaryMousePress(event) && !pressed->isSelected())) clearTaskSelectState();
}

QCoro::Task<> TodoAllController::onDeleteTasks() {
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<DeleteTaskUseCase> deleting = deleteTaskUseCase_;
    QCoro::Task<Either<bool>> removing = deleting->call(DeleteTaskParams{taskAllState_->selectedTasks.items()});
    const Either<bool> removed = co_await std::move(removing);
    if (!self) co_return;
    // The selection is dropped whether or not the deletion worked, and only after the wait, since
    // the use case was given its tasks.
    taskAllState_->selectedTasks.clear();
    if (removed.isFailure()) co_return;
    fireMain(TodoMainEventAction::trimTaskList);
    refreshData();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TodoAllController::onMoveTask(TaskGroupPtr group) {
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<MoveTaskUseCase> mover = moveTaskUseCase_;
    // No target row is given here, unlike in onDragTask, so only the destination group is named
    // for the selected tasks.
    QCoro::Task<Either<bool>> moving = mover->call(moveOnto(taskAllState_->selectedTasks.items(), todoState_->taskList.items(), std::move(group)));
    const Either<bool> moved = co_await std::move(moving);
    if (!self || moved.isFailure()) co_return;
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TodoAllController::onResetDate(std::optional<QDateTime> date) {
    QStringList selected;
    // The selected tasks are written out for the log only; the use case receives the task objects.
    // The date is optional and an absent one is passed on unchanged.
    for (const TaskPtr& t : taskAllState_->selectedTasks.items()) selected << t->toString();
    logd(QStringLiteral("onResetDate taskAllState.selectedTasks:[") + selected.join(QStringLiteral(", ")) + u']');
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<UpdateTaskDueTimeUseCase> updating = updateTaskDueTimeUseCase_;
    QCoro::Task<Either<bool>> saving =
        updating->call(UpdateTaskDueTimeParams{taskAllState_->selectedTasks.items(), std::move(date), shared(todoState_->taskList.items())});
    const Either<bool> saved = co_await std::move(saving);
    if (!self || saved.isFailure()) co_return;
    emit refreshRequested();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TodoAllController::onDragTask(TaskPtr task, DragAndDropElement<TaskPtr> target) {
    // Dropping a task on itself ends here, before any lookup or write.
    if (task->sameTask(*target.element)) co_return;
    const TaskGroupPtr destination = sectionOf(*target.element);
    logd(QStringLiteral("task all controller onDragTask destTaskGroup:") + (destination ? destination->toString() : QStringLiteral("null")));
    // The destination is the section of the row dropped on, so a target whose list has no section
    // in the view cancels the move.
    if (!destination) co_return;
    const QPointer<TodoAllController> self(this);
    const std::shared_ptr<MoveTaskUseCase> mover = moveTaskUseCase_;
    // The last argument is true only for a drop at the top of the target row; every other
    // direction passes false. The list holds just the dragged task, so the current selection plays
    // no part.
    QCoro::Task<Either<bool>> moving =
        mover->call(moveOnto(TaskList(1, task), todoState_->taskList.items(), destination, target.element, target.direction == DropDirection::top));
    const Either<bool> moved = co_await std::move(moving);
    if (!self) co_return;
    if (moved.isFailure()) {
        logd(QStringLiteral("onDragTask failed:") + moved.failureRef().message);
        co_return;
    }
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TodoAllController::onLickClick(TaskPtr task) {
    // Made at the first click: the note data layer it opens through may be set up after this.
    if (!openLinkUseCase_) openLinkUseCase_ = std::make_shared<OpenLinkUseCase>();
    QCoro::Task<> opening = openTaskLink(openLinkUseCase_, std::move(task));
    co_await std::move(opening);
}

QCoro::Task<> TodoAllController::onUserChanged() {
    DependencyRegistry& locator = note::injection::locator();
    // Does nothing without a registered data source or when it already serves the current user,
    // which lets both the auth listener and showMergeToDefaultDialog call it freely.
    if (!locator.isRegistered<DBDatasource>()) co_return;
    const std::shared_ptr<DBDatasource> datasource = locator.find<DBDatasource>();
    const QString current = util::getUserId();
    logd(QStringLiteral("isLogin listen ") + datasource->currentUserId() + QStringLiteral("  ") + current);
    if (datasource->currentUserId() == current) co_return;
    // The sync first: a run in flight would write the old account's rows into the new file.
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<TodoController>()) registry.find<TodoController>()->stopAutoSync();
    // The new database goes in before the old one closes, so no statement reaches a closed one.
    const std::shared_ptr<CalendarDatabase> old = datasource->calendarDatabase();
    datasource->replaceDatabase(std::make_shared<CalendarDatabase>(_openConnection()), current);
    const QPointer<TodoAllController> self(this);
    QCoro::Task<> closing = old->close();
    co_await std::move(closing);
    if (!self) co_return;
    // The controllers are told to refresh only once the old database is closed, the groups before
    // the tasks. Each is looked up only if registered.
    if (registry.isRegistered<TaskGroupController>()) registry.find<TaskGroupController>()->refreshDatabase();
    if (registry.isRegistered<TodoController>()) registry.find<TodoController>()->refreshDatabase();
}

QCoro::Task<> TodoAllController::showMergeToDefaultDialog(QString userId) {
    // Despite the name no dialog is opened here: the rows stored for userId are moved into the
    // current database. An empty id means there is no former account to merge.
    if (userId.isEmpty()) co_return;
    // A controller made after the sign-out has not heard it: the data source follows first.
    QCoro::Task<> following = onUserChanged();
    co_await std::move(following);
    const auto former = std::make_shared<CalendarDatabase>(_openConnection(userId));
    // A co_await is not allowed inside a catch handler, so the exception is kept, the former
    // database is closed in either case, and the exception is then thrown on to the caller.
    std::exception_ptr failure;
    try {
        QCoro::Task<> merging = mergeRows(former);
        co_await std::move(merging);
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<> closing = former->close();
    co_await std::move(closing);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> TodoAllController::mergeRows(std::shared_ptr<CalendarDatabase> former) {
    QCoro::Task<std::vector<TaskGroupData>> readingGroups = former->getAllTaskGroup();
    const std::vector<TaskGroupData> groups = co_await std::move(readingGroups);
    QCoro::Task<std::vector<TaskData>> readingTasks = former->getAllTasks();
    const std::vector<TaskData> tasks = co_await std::move(readingTasks);
    // Rows marked deleted count here as well. A former database holding only such rows goes on:
    // unsyncedCopies yields nothing to add, and the deletions below still empty it.
    if (groups.empty() && tasks.empty()) co_return;
    const QPointer<TodoAllController> self(this);
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("updateTab"), 1);
    const std::shared_ptr<DBDatasource> current = registered<DBDatasource>();
    // One transaction each: all the tasks, then all the groups.
    QCoro::Task<> addingTasks = current->addTasks(unsyncedCopies(tasks));
    co_await std::move(addingTasks);
    QCoro::Task<> addingGroups = current->addTaskGroup(unsyncedCopies(groups));
    co_await std::move(addingGroups);
    // The former rows are deleted only after both inserts have finished. If an insert throws,
    // control leaves before this point and the former database keeps its rows; deleting first
    // would lose them.
    QCoro::Task<std::int64_t> groupsGone = former->deleteAllTaskGroups();
    co_await std::move(groupsGone);
    QCoro::Task<std::int64_t> tasksGone = former->deleteAllTasks();
    co_await std::move(tasksGone);
    fireMain(TodoMainEventAction::loadTaskData);
    // Only the rebuild needs the controller. The reload and sync events go out even if it was
    // destroyed during the merge, because the rows have already moved.
    if (self) refreshData();
    fireMain(TodoMainEventAction::syncTaskData);
}

}  // namespace iw::calendar
