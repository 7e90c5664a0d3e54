#include "calendar/app/controllers/task_group_controller.h"

#include "calendar/app/controllers/task_link_click.h"
#include "app/controllers/controller_steps.h"
#include "app/controllers/todo_registrations.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/common/logd.h"
#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace iw::calendar {
namespace {

using namespace std::chrono_literals;

// Translation keys of the three planned sections. A task's planGroupTitle holds the translated
// text, not the key, and getPlanTasks compares against that text.
constexpr char overdueKey[] = "to_do_overdue_task";
constexpr char todayKey[] = "to_do_today_task";
constexpr char upcomingKey[] = "to_do_upcoming_task";

// Copies the pointers, not the tasks, in their given order. No entry may be null, since each is
// dereferenced for the test.
TaskList filtered(const TaskList& tasks, const std::function<bool(const TaskEntity&)>& keep) {
    TaskList kept;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(kept), [&](const TaskPtr& t) { return keep(*t); });
    return kept;
}

// Works on its own copy of the list, so the caller's order stays. The stable sort leaves tasks
// with equal sort numbers in the order they came in.
TaskList sortedBySort(TaskList tasks) {
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskPtr& a, const TaskPtr& b) { return a->sort < b->sort; });
    return tasks;
}

TaskList joined(TaskList first, const TaskList& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

std::shared_ptr<TaskGroupController> TaskGroupController::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<TaskGroupController>()) return registry.find<TaskGroupController>();
    logd(QStringLiteral("TaskGroupController get error: not registered"));
    return registry.put(std::make_shared<TaskGroupController>());
}

TaskGroupController::TaskGroupController()
    : todoState_(TodoState::get()),
      insertLocalTaskUseCase_(std::make_shared<InsertLocalTaskUseCase>(registered<DBRepository>())),
      updateTaskStatusUseCase_(std::make_shared<UpdateTaskStatusUseCase>(registered<DBRepository>())),
      updateTaskDueTimeUseCase_(std::make_shared<UpdateTaskDueTimeUseCase>(registered<DBRepository>())),
      deleteTaskUseCase_(std::make_shared<DeleteTaskUseCase>(registered<DBRepository>())),
      updateTaskUseCase_(std::make_shared<UpdateTaskUseCase>(registered<DBRepository>())),
      moveTaskUseCase_(std::make_shared<MoveTaskUseCase>(registered<DBRepository>())),
      moveSortTaskUseCase_(std::make_shared<MoveSortTaskUseCase>(registered<DBRepository>())),
      moveSortPlanTaskUseCase_(std::make_shared<MoveSortPlanTaskUseCase>()),
      deleteTaskGroupUseCase_(std::make_shared<DeleteTaskGroupUseCase>(registered<DBRepository>())),
      refreshTimer_(clock().createTimer()) {
    // This is how a choice in the side bar reaches the view: setting viewTaskGroup rebuilds the
    // lists. With this as the context object, the connection ends with the controller.
    connect(todoState_->viewTaskGroup.notifier(), &ui::ObservableNotifier::changed, this, [this] { refreshData(); });
    connect(refreshTimer_.get(), &Timer::timeout, this, [this] { refreshData(); });
}

TaskGroupController::~TaskGroupController() = default;

void TaskGroupController::onReady() {
    // The handler captures this, so the subscription must not outlive the controller; onClose
    // drops it.
    subscription_ = EventBusManager::eventBus().on<TaskGroupEvent>([this](const TaskGroupEvent& event) {
        switch (event.action) {
        case TaskGroupEventAction::refreshData: refreshData(); break;
        case TaskGroupEventAction::stopMoveTask: taskGroupState_.moveTask.setValue(nullptr); break;
        case TaskGroupEventAction::pageChange: taskGroupState_.isFragmentChanged = todoState_->notePageChange(); break;
        // The lists are emptied directly instead of by refreshData. The side bar fires this event
        // before the shared task list is trimmed and leaves viewTaskGroup as it was, so a reload
        // would still filter by the deleted group.
        case TaskGroupEventAction::onDeletedCurrentTaskGroup:
            clearTaskList();
            emit refreshRequested();
            break;
        }
    });
}

void TaskGroupController::onClose() {
    // The timer and the subscription are stopped before the state is disposed of, so that neither
    // can start a reload on disposed lists.
    refreshTimer_->stop();
    subscription_.reset();
    taskGroupState_.dispose();
}

// Tells what is chosen now, while taskGroupType tells what refreshData loaded last. The two can
// differ: for the all and completed lists refreshData returns early and the type keeps its old
// value.
bool TaskGroupController::showsPlanned() const {
    const TaskGroupPtr& shown = todoState_->viewTaskGroup.value();
    return shown && isVirtualList(*shown, plannedKey);
}

void TaskGroupController::refreshData() {
    // The rectangles belong to the rows of the previous lists and are used to find the task under
    // the pointer, so they go before the lists change, even when the method returns just below.
    taskGroupState_.taskRectKeys.clear();
    const TaskGroupPtr& shown = todoState_->viewTaskGroup.value();
    // The all and completed lists are not filled here; the lists of the last group or planned view
    // stay as they were.
    if (!shown || isVirtualList(*shown, allKey) || isVirtualList(*shown, completedKey)) return;
    // Leaves the open and completed lists empty while the planned list is shown. The three planned
    // sections need no clearing, because loadPlanningData assigns each of them anew.
    clearTaskList();
    if (showsPlanned()) {
        taskGroupState_.taskGroupType = TaskGroupType::planning;
        loadPlanningData();
    } else {
        taskGroupState_.taskGroupType = TaskGroupType::user;
        loadUserData();
    }
    loadGroupData();
    emit refreshRequested();
}

void TaskGroupController::refreshDatabase() { refreshTimer_->start(1s); }

void TaskGroupController::clearTaskList() {
    taskGroupState_.taskList.clear();
    taskGroupState_.taskCompletedList.clear();
}

void TaskGroupController::loadUserData() {
    const std::optional<QString> listId = todoState_->viewTaskGroup.value()->taskListId;
    // For the inbox listId is none, and two empty optionals compare equal, so this picks the tasks
    // without a taskListId. The shown group must not be null; refreshData has checked that.
    const TaskList tasks = filtered(todoState_->taskList.items(), [&](const TaskEntity& t) { return t.taskListId == listId; });
    TaskList completed = filtered(tasks, [](const TaskEntity& t) { return t.status == statusCompleted; });
    sortTasks(completed, &taskCompletedSort);
    // Open means anything but completed here, a missing status included, so each task of the group
    // lands in exactly one of the two lists. The planned sections are stricter and take only
    // "needsAction".
    TaskList open = filtered(tasks, [](const TaskEntity& t) { return t.status != statusCompleted; });
    sortTasks(open, &taskSort);
    taskGroupState_.taskCompletedList.assign(std::move(completed));
    taskGroupState_.taskList.assign(std::move(open));
}

void TaskGroupController::loadPlanningData() {
    TaskGroupState& state = taskGroupState_;
    // The titles are cleared first and assigned last, so that none is listed before its section
    // has been filled.
    state.planTitleList.clear();
    QStringList titles;
    // Fills one section from the tasks of all groups. A task qualifies when it is open, has a due
    // time above 0 and passes the section's time test; a missing due time counts as 0 and is left
    // out.
    const auto fill = [&](ui::ObservableList<TaskPtr>& section, bool (*inSection)(std::int64_t), const char* key) {
        TaskList tasks = filtered(todoState_->taskList.items(), [&](const TaskEntity& t) {
            return t.isOpen() && t.dueTimeOrZero() > 0 && inSection(t.dueTimeOrZero());
        });
        sortTasks(tasks, &comparePlanningTask);
        const QString title = iw::tr(QString::fromLatin1(key));
        // The title is written into the shared record, and onMoveSortTask later compares it to
        // keep a drag inside one section. A task that drops out of the sections keeps its last
        // title.
        for (const TaskPtr& t : tasks) t->planGroupTitle = title;
        // Only sections with tasks get a title, while each list is assigned even when empty, which
        // removes its old rows. With two overdue tasks, none today and one upcoming, planTitleList
        // holds two titles: overdue, then upcoming.
        if (!tasks.empty()) titles << title;
        section.assign(std::move(tasks));
    };
    fill(state.overdueTaskList, &isOverdueTime, overdueKey);
    fill(state.todayTaskList, &isToday, todayKey);
    fill(state.upcomingTaskList, &isUpcomingTime, upcomingKey);
    state.planTitleList.assign(std::vector<QString>(titles.begin(), titles.end()));
}

void TaskGroupController::loadGroupData() {
    const std::optional<QString> listId = todoState_->viewTaskGroup.value()->taskListId;
    TaskGroupList targets;
    for (const TaskGroupPtr& g : todoState_->taskGroupList.items()) {
        // A task cannot be moved into the three filter lists, and moving it to the group on screen
        // would change nothing. The inbox stays a target while an ordinary group is shown.
        if (isVirtualList(*g, allKey) || isVirtualList(*g, plannedKey) || isVirtualList(*g, completedKey) || g->taskListId == listId) continue;
        targets.push_back(g);
    }
    taskGroupState_.moveGroupList.assign(std::move(targets));
}

// Gives the lists that are on screen, so that selection work skips leftovers of the other mode.
// The pointers lead into taskGroupState_ and are valid only as long as this controller.
std::vector<const ui::ObservableList<TaskPtr>*> TaskGroupController::viewLists() const {
    const TaskGroupState& state = taskGroupState_;
    if (state.taskGroupType == TaskGroupType::planning) return {&state.todayTaskList, &state.upcomingTaskList, &state.overdueTaskList};
    return {&state.taskList, &state.taskCompletedList};
}

// Returns the shared records themselves, in the order of viewLists: in the planned view today
// comes first, then upcoming, then overdue. With nothing selected the result is empty, and the
// callers pass it on as it is.
TaskList TaskGroupController::getSelectedTasks() const {
    TaskList selected;
    for (const ui::ObservableList<TaskPtr>* list : viewLists())
        for (const TaskPtr& t : list->items())
            if (t->isSelected()) selected.push_back(t);
    return selected;
}

// Returns a copy of the section whose translated title matches, so reordering the result leaves
// the view alone. An unknown title gives an empty list.
TaskList TaskGroupController::getPlanTasks(const QString& title) const {
    if (title == iw::tr(QString::fromLatin1(todayKey))) return taskGroupState_.todayTaskList.items();
    if (title == iw::tr(QString::fromLatin1(upcomingKey))) return taskGroupState_.upcomingTaskList.items();
    if (title == iw::tr(QString::fromLatin1(overdueKey))) return taskGroupState_.overdueTaskList.items();
    return {};
}

QCoro::Task<> TaskGroupController::onNewTask(TaskPtr task) {
    // A task made in the inbox or the planned list (no taskListId) goes to the inbox.
    task->taskListId = todoState_->viewTaskGroup.value()->taskListId;
    // The time is set before the id, because makeTodoId builds the id from the title and this
    // time. A missing title goes in as empty text.
    task->lastModified = nowMillis();
    task->status = statusNeedsAction;
    task->taskId = makeTodoId(task->title.value_or(QString()), *task->lastModified);
    // The siblings are the tasks of the list the new one joins. In the planned view that is the
    // inbox, gathered from all tasks; otherwise it is the open and completed tasks on screen.
    const TaskList siblings = showsPlanned() ? filtered(todoState_->taskList.items(), [](const TaskEntity& t) { return !t.taskListId; })
                                             : joined(taskGroupState_.taskList.items(), taskGroupState_.taskCompletedList.items());
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<InsertLocalTaskUseCase> inserting = insertLocalTaskUseCase_;
    // The joined list is open tasks followed by completed ones, so it is put in order of sort
    // first: open tasks numbered 2 and 5 with a completed one numbered 3 are handed over as 2, 3,
    // 5.
    QCoro::Task<Either<QString>> adding =
        inserting->call(InsertLocalTaskParams{task, shared(sortedBySort(siblings)), shared(todoState_->taskList.items())});
    const Either<QString> added = co_await std::move(adding);
    if (!self) co_return;
    if (added.isFailure()) {
        logd(QStringLiteral("onNewTask error:") + added.failureRef().message);
        co_return;
    }
    fireMain(TodoMainEventAction::loadTaskData);
    emit refreshRequested();
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onUpdateTaskStatus(TaskPtr task) {
    TaskList open = taskGroupState_.taskList.items();
    TaskList completed = taskGroupState_.taskCompletedList.items();
    // In the planned view the open and completed lists are empty, and the sections mix tasks of
    // many groups. The two lists are therefore gathered from all tasks for the group this task
    // belongs to.
    if (showsPlanned()) {
        const auto ofGroup = [&](const QString& status) {
            return filtered(todoState_->taskList.items(), [&](const TaskEntity& t) { return t.taskListId == task->taskListId && t.status == status; });
        };
        open = ofGroup(statusNeedsAction);
        completed = ofGroup(statusCompleted);
    }
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<UpdateTaskStatusUseCase> updating = updateTaskStatusUseCase_;
    QCoro::Task<Either<bool>> changing = updating->call(UpdateTaskStatusParams{task, shared(open), shared(completed)});
    const Either<bool> changed = co_await std::move(changing);
    if (!self) co_return;
    if (changed.isFailure()) {
        logd(QStringLiteral("onUpdateTask failed:") + changed.failureRef().message);
        co_return;
    }
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    // The use case got copies of the lists, so the view is built again from the records; the task
    // then moves between the open and the completed part.
    refreshData();
    emit refreshRequested();
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onUpdateTask(TaskPtr newTask, TaskPtr oldTask) {
    // Compared before the call, since both tasks are moved into its parameters. None and 0 count
    // as the same date: going from none to 0 is no change, from none to a real time is one.
    const bool dueChanged = newTask->dueTimeOrZero() != oldTask->dueTimeOrZero();
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<UpdateTaskUseCase> updating = updateTaskUseCase_;
    QCoro::Task<Either<bool>> saving =
        updating->call(UpdateTaskParams{std::move(newTask), std::move(oldTask), shared(todoState_->taskList.items())});
    const Either<bool> saved = co_await std::move(saving);
    if (!self) co_return;
    if (saved.isFailure()) {
        logd(QStringLiteral("onUpdateTask failed：") + saved.failureRef().message);
        co_return;
    }
    // A cleared date leaves the sections, a moved one moves the task to its new section.
    if (dueChanged && showsPlanned()) loadPlanningData();
    emit refreshRequested();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

void TaskGroupController::onSelectTask(const TaskPtr& task) { task->setIsSelected(!task->isSelected()); }

void TaskGroupController::clearTaskSelectState() {
    for (const ui::ObservableList<TaskPtr>* list : viewLists())
        for (const TaskPtr& t : list->items()) t->setIsSelected(false);
}

// A right click on a selected task keeps the whole selection, so that an action can apply to all
// of it. On an unselected task it makes that task the only selected one.
void TaskGroupController::onRightTask(const TaskPtr& task) {
    if (task->isSelected()) return;
    task->setIsSelected(true);
    for (const ui::ObservableList<TaskPtr>* list : viewLists())
        for (const TaskPtr& t : list->items())
            if (!t->sameTask(*task)) t->setIsSelected(false);
}

void TaskGroupController::onCheckClickTaskItem(const QSinglePointEvent& event) {
    // The press is matched against the row rectangles in global coordinates; null means it hit no
    // row.
    const TaskPtr pressed = taskGroupState_.taskRectKeys.taskAt(event.globalPosition().toPoint());
    // Clears the selection for a press beside the rows or a secondary press on an unselected row.
    // A primary press on a row, or a secondary one on a selected row, leaves it alone. The null
    // test has to come first, as the rest reads the task.
    if (!pressed || (isSecondaryMousePress(event) && !pressed->isSelected())) clearTaskSelectState();
}

QCoro::Task<> TaskGroupController::onDeleteTasks() {
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<DeleteTaskUseCase> deleting = deleteTaskUseCase_;
    QCoro::Task<Either<bool>> removing = deleting->call(DeleteTaskParams{getSelectedTasks()});
    const Either<bool> removed = co_await std::move(removing);
    if (!self || removed.isFailure()) co_return;
    const auto deleted = [](const TaskPtr& t) { return t->isDeleted.value_or(false); };
    TaskGroupState& state = taskGroupState_;
    // Removal goes by the isDeleted flag of the shared records rather than by the earlier
    // selection. All five lists are searched, not just those on screen, so that no deleted task
    // lingers in the other mode's lists.
    for (ui::ObservableList<TaskPtr>* list : {&state.overdueTaskList, &state.todayTaskList, &state.upcomingTaskList, &state.taskList,
                                              &state.taskCompletedList})
        list->removeIf(deleted);
    emit refreshRequested();
    fireMain(TodoMainEventAction::trimTaskList);
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onMoveTask(TaskGroupPtr group) {
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<MoveTaskUseCase> mover = moveTaskUseCase_;
    // Neither a target task nor a side is given, so moveOnto fills in its defaults: no destination
    // task, and the top.
    QCoro::Task<Either<bool>> moving = mover->call(moveOnto(getSelectedTasks(), todoState_->taskList.items(), std::move(group)));
    const Either<bool> moved = co_await std::move(moving);
    if (!self || moved.isFailure()) co_return;
    // In a group's view the moved tasks no longer match its taskListId, so filtering again takes
    // them off the screen.
    refreshData();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onResetDate(std::optional<QDateTime> date) {
    // The selection is read once and kept. After a cleared date the tasks are in no section any
    // more, so getSelectedTasks could not find them to deselect them.
    const TaskList selected = getSelectedTasks();
    QStringList names;
    for (const TaskPtr& t : selected) names << t->toString();
    logd(QStringLiteral("onResetDate selectedTasks:[") + names.join(QStringLiteral(", ")) + u']');
    // Read before date is moved into the parameters; no date means that the due time is being
    // removed.
    const bool cleared = !date;
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<UpdateTaskDueTimeUseCase> updating = updateTaskDueTimeUseCase_;
    QCoro::Task<Either<bool>> saving = updating->call(UpdateTaskDueTimeParams{selected, std::move(date), shared(todoState_->taskList.items())});
    const Either<bool> saved = co_await std::move(saving);
    if (!self || saved.isFailure()) co_return;
    // Tasks without a date leave the planned view, and with it the selection.
    if (showsPlanned() && cleared)
        for (const TaskPtr& t : selected) t->setIsSelected(false);
    if (taskGroupState_.taskGroupType == TaskGroupType::planning) loadPlanningData();
    emit refreshRequested();
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onMoveSortTask(TaskPtr task, DragAndDropElement<TaskPtr> target) {
    // Dropping a task on itself changes nothing, so no use case runs and no sync is asked for.
    if (task->sameTask(*target.element)) co_return;
    const bool isTop = target.direction == DropDirection::top;
    const QPointer<TaskGroupController> self(this);
    if (taskGroupState_.taskGroupType == TaskGroupType::planning) {
        // Only inside its own section.
        if (task->planGroupTitle != target.element->planGroupTitle) co_return;
        // The section is handed over as a copy; the view gets the new order from loadPlanningData,
        // which filters and sorts the records again.
        const SharedTaskList section = shared(getPlanTasks(task->planGroupTitle));
        const std::shared_ptr<MoveSortPlanTaskUseCase> sorting = moveSortPlanTaskUseCase_;
        QCoro::Task<Either<bool>> moving = sorting->call(MoveSortPlanTaskParams{task, target.element, isTop, section});
        const Either<bool> moved = co_await std::move(moving);
        // A successful call can still hold false, meaning that nothing was moved, and then there
        // is nothing to show or sync. The value may be read only after the failure test.
        if (!self || moved.isFailure() || !moved.valueRef()) co_return;
        loadPlanningData();  // the section in its new order
        emit refreshRequested();
        fireMain(TodoMainEventAction::syncTaskData);
        co_return;
    }
    // Both lists are copies that this coroutine keeps holding during the call, because the new
    // order is read back from them afterwards. After a failure or a false result they are dropped
    // and the view keeps its order.
    const SharedTaskList open = shared(taskGroupState_.taskList.items());
    const SharedTaskList completed = shared(taskGroupState_.taskCompletedList.items());
    const std::shared_ptr<MoveSortTaskUseCase> sorting = moveSortTaskUseCase_;
    QCoro::Task<Either<bool>> moving = sorting->call(MoveSortTaskParams{task, target.element, isTop, open, completed, showsPlanned()});
    const Either<bool> moved = co_await std::move(moving);
    if (!self) co_return;
    if (moved.isFailure()) {
        logd(QStringLiteral("onMoveSortTask failed:") + moved.failureRef().message);
        co_return;
    }
    if (!moved.valueRef()) co_return;
    // The use case reordered the lists it was given: the view shows them in their new order.
    taskGroupState_.taskList.assign(*open);
    taskGroupState_.taskCompletedList.assign(*completed);
    fireMain(TodoMainEventAction::refreshTaskGroupNum);
    emit refreshRequested();
    fireMain(TodoMainEventAction::syncTaskData);
}

QCoro::Task<> TaskGroupController::onLickClick(TaskPtr task) {
    // Made at the first click: the note data layer it opens through may be set up after this.
    if (!openLinkUseCase_) openLinkUseCase_ = std::make_shared<OpenLinkUseCase>();
    QCoro::Task<> opening = openTaskLink(openLinkUseCase_, std::move(task));
    co_await std::move(opening);
}

void TaskGroupController::onChangeTitle(const QString& title) {
    const TaskGroupPtr& shown = todoState_->viewTaskGroup.value();
    if (!shown) return;
    // The title is set on the shared record, so the side bar, which holds the same one, shows it
    // at once. Storing it is left to the listener of the event.
    shown->setTitle(title);
    EventBusManager::eventBus().fire(TodoMainEvent{TodoMainEventAction::updateTaskGroup, shown});
}

QCoro::Task<> TaskGroupController::onDeleteTaskGroup() {
    const QPointer<TaskGroupController> self(this);
    const std::shared_ptr<DeleteTaskGroupUseCase> deleting = deleteTaskGroupUseCase_;
    // Held as its own shared pointer, so the group stays alive and the same even if another one is
    // chosen while the delete is running.
    const TaskGroupPtr shown = todoState_->viewTaskGroup.value();
    // A group the cloud holds keeps its completed tasks (the sidebar's delete takes them too); one
    // never synced takes all of its tasks with it, so none is left behind without a group.
    const TaskList& tasks = shown->hasSync ? taskGroupState_.taskList.items() : todoState_->taskList.items();
    QCoro::Task<Either<bool>> removing = deleting->call(DeleteTaskGroupParams{shown, tasks});
    const Either<bool> removed = co_await std::move(removing);
    if (!self || removed.isFailure()) co_return;
    // The view is emptied right away, as viewTaskGroup still holds the deleted group and the
    // shared lists are trimmed only by the events below.
    clearTaskList();
    emit refreshRequested();
    for (TodoMainEventAction action : {TodoMainEventAction::trimTaskList, TodoMainEventAction::trimTaskGroupList,
                                       TodoMainEventAction::refreshTaskGroupNum, TodoMainEventAction::syncTaskData})
        fireMain(action);
}

}  // namespace iw::calendar
