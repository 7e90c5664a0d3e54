/*
 * Shows one task group, either as a plain list with a completed section below it or, for the
 * planning type, as sections by due time. rebuild reads the controller's state and the group
 * currently viewed, then replaces the whole list content. Header and row positions recorded on the
 * way let getPointTask answer where a dragged task would land. The folding controllers are kept in
 * maps of this widget, so they survive rebuilds.
 */
#include "calendar/app/views/task_group_fragment.h"

#include "calendar/app/states/todo_state.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/task_rows.h"
#include "calendar/app/views/task_view_dialogs.h"
#include "calendar/common/time_utils.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::calendar {
namespace {

// The planned section a due time falls in; "" for none.
QString planSectionOf(std::int64_t due) {
    // The first match wins, so a due time that counts as overdue is filed there even when it also
    // falls on today. The results serve as keys for planExpander, so they have to equal the titles
    // in planTitleList.
    if (isOverdueTime(due)) return iw::tr(QStringLiteral("to_do_overdue_task"));
    if (isToday(due)) return iw::tr(QStringLiteral("to_do_today_task"));
    if (isUpcomingTime(due)) return iw::tr(QStringLiteral("to_do_upcoming_task"));
    return {};
}

}  // namespace

TaskGroupFragment::TaskGroupFragment(QWidget* parent) : QWidget(parent), controller_(TaskGroupController::get()) {
    setObjectName(QStringLiteral("taskGroupFragment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new FragmentTitle(this);
    title_->setOnChangeTitle([this](const QString& title) { controller_->onChangeTitle(title); });
    title_->setOnDelete([this] {
        // The question is answered later, when this view may be gone, so the callback goes through
        // a QPointer instead of a plain this.
        startDetached(confirmDelete(window(), QStringLiteral("to_do_delete_tak_group_tips"), [self = QPointer(this)] {
            if (self) startDetached(self->controller_->onDeleteTaskGroup());
        }));
    });
    layout->addWidget(title_);
    newTaskWidget_ = new NewTaskWidget([this](TaskPtr task) { startDetached(onNewTask(std::move(task))); }, this);
    layout->addWidget(newTaskBox(newTaskWidget_, this));
    list_ = taskListArea(this);
    dropHandler_ = new TaskDropHandler(list_->viewport(),
                                       {.pointTask = [this](QPoint at) { return getPointTask(at); },
                                        .moveTask = &controller_->state().moveTask,
                                        .drop = [this](TaskPtr task, DragAndDropElement<TaskPtr> target) {
                                            startDetached(controller_->onMoveSortTask(std::move(task), std::move(target)));
                                        },
                                        .rebuild = [this] { rebuild(); }});
    layout->addWidget(list_, 1);
    // Queued for the same reason as any rebuild that deletes rows: the request may come from a
    // handler of one of them.
    connect(controller_.get(), &TaskGroupController::refreshRequested, this, &TaskGroupFragment::rebuild, Qt::QueuedConnection);
    rebuild();
}

// Uses find and not operator[], so asking for an unknown title, the empty one included, gives null
// and adds no entry.
std::shared_ptr<ExpandTileController> TaskGroupFragment::planExpander(const QString& title) const {
    const auto found = planExpandControllers_.find(title);
    return found == planExpandControllers_.end() ? nullptr : found->second;
}

void TaskGroupFragment::rebuild() {
    TaskGroupState& state = controller_->state();
    const TaskGroupPtr shown = TodoState::get()->viewTaskGroup.value();
    showTitle(shown);
    const bool planned = state.taskGroupType == TaskGroupType::planning;
    // Set on every rebuild because the same input row serves both kinds of view.
    newTaskWidget_->defaultToday = planned;
    if (state.isFragmentChanged) {
        newTaskWidget_->onReset();
        state.isFragmentChanged = false;
    }
    // Both records describe widgets of the old content. Left in place, they would mix with the
    // entries for the new rows.
    state.taskRectKeys.clear();
    planRectKeys_.clear();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(24, 0, 25, 0);
    rows->setSpacing(0);
    if (planned) {
        for (const QString& title : state.planTitleList.items()) {
            const TaskList tasks = controller_->getPlanTasks(title);
            // An empty section gets no header and no position record, so it cannot be a drop
            // target either.
            if (tasks.empty()) continue;
            std::shared_ptr<ExpandTileController>& expander = planExpandControllers_[title];
            if (!expander) expander = std::make_shared<ExpandTileController>(true);
            // The record is added empty and filled by section through the reference. That
            // reference is used only during the call, so adding the next entry cannot leave it
            // dangling.
            planRectKeys_.emplace_back(title, RectKey());
            rows->addWidget(section(title, tasks, expander, planRectKeys_.back().second));
        }
    } else {
        for (const TaskPtr& task : state.taskList.items()) rows->addWidget(taskRow(task));
        if (!state.taskCompletedList.items().empty()) {
            // Each group keeps the folding of its own completed section.
            currentGroupKey_ = shown ? shown->taskListId.value_or(shown->obsTitle()) : QString();
            std::shared_ptr<ExpandTileController>& expander = completedExpandControllers_[currentGroupKey_];
            if (!expander) expander = std::make_shared<ExpandTileController>(true);
            // Kept apart from the map so that getPointTask can reach the controller of the section
            // on display without working out the key again.
            completedExpandController_ = expander;
            rows->addWidget(section(iw::tr(QLatin1String(completedKey)), state.taskCompletedList.items(), expander, completedRectKey_));
        }
    }
    rows->addStretch();
    list_->setWidget(content);
}

void TaskGroupFragment::showTitle(const TaskGroupPtr& shown) {
    // The title follows the shown group's, also when its sidebar row renames it.
    disconnect(titleWatch_);
    // Only a group with a list id counts as a user task group, which is what enables renaming and
    // the menu in the title.
    title_->setTitle(shown ? shown->obsTitle() : QString(), shown && shown->taskListId);
    if (!shown) return;
    // The lambda may hold a raw pointer because the group is also the sender: Qt drops the
    // connection when the group is destroyed. Without the disconnect above, a group shown earlier
    // could still overwrite the title.
    titleWatch_ = connect(shown.get(), &TaskGroupEntity::obsTitleChanged, this,
                          [this, group = shown.get()] { title_->setTitle(group->obsTitle(), group->taskListId.has_value()); });
}

QWidget* TaskGroupFragment::section(const QString& title, const TaskList& tasks, const std::shared_ptr<ExpandTileController>& expander,
                                    RectKey& headerKey) {
    std::vector<QWidget*> rows;
    for (const TaskPtr& task : tasks) rows.push_back(taskRow(task));
    QWidget* titleLabel = nullptr;
    // The folding callback does nothing here, since the expander kept in the maps already holds
    // the state.
    ExpandTile* tile = taskSection(title, std::move(rows), expander, [](bool) {}, &titleLabel);
    headerKey = RectKey(titleLabel);
    return tile;
}

QWidget* TaskGroupFragment::taskRow(const TaskPtr& task) {
    TaskGroupController* controller = controller_.get();
    const auto item = [this, controller](const TaskPtr& shown) {
        return wiredTaskItem(controller, &TaskGroupController::onUpdateTaskStatus, shown, newTaskWidget_);
    };
    QWidget* column = taskRowWithPlaceholder(task, controller->state().moveTask.value(), dropHandler_->willDrop(), item);
    return draggableTaskRow(this, controller, task, column, QStringLiteral("group"), [this] { dropHandler_->endDrag(); });
}

// In the planning view a header band takes precedence over rows and opens its section. In the
// plain view the completed header matters only while folded; once it is open, the point is matched
// against the rows alone.
TaskDrop TaskGroupFragment::getPointTask(QPoint globalPoint) {
    TaskGroupState& state = controller_->state();
    if (state.taskGroupType == TaskGroupType::planning) {
        for (const auto& [title, key] : planRectKeys_) {
            const std::optional<QRect> rect = key.globalRect();
            if (!rect || !inHeaderBand(*rect, globalPoint)) continue;
            if (const auto expander = planExpander(title)) expander->expand();
            const TaskPtr& moving = state.moveTask.value();
            // A section whose single task is the one being dragged has no other row to aim at, so
            // its header stands in for it. The target is the dragged task itself, which brings its
            // placeholder back where the row was.
            if (moving && moving->planGroupTitle == title && controller_->getPlanTasks(title).size() == 1)
                return DragAndDropElement<TaskPtr>{moving, DropDirection::top};
            return std::nullopt;
        }
    } else if (completedExpandController_ && !completedExpandController_->isExpanded()) {
        if (const std::optional<QRect> rect = completedRectKey_.globalRect(); rect && inHeaderBand(*rect, globalPoint)) {
            completedExpandController_->expand();
            return std::nullopt;
        }
    }
    return rowDropAt(state.taskRectKeys, globalPoint);
}

// Adds the task and then opens the planned section it belongs to, so that it is not hidden in a
// folded one. The coroutine owns its copy of the task pointer, which keeps the task alive across
// the wait.
QCoro::Task<> TaskGroupFragment::onNewTask(TaskPtr task) {
    const QPointer<TaskGroupFragment> self(this);
    QCoro::Task<> adding = controller_->onNewTask(task);
    co_await std::move(adding);
    // The view may have been destroyed or switched to another type during the wait, so self is
    // tested before any member is read. A task without a due time has no planned section to open.
    if (!self || controller_->state().taskGroupType != TaskGroupType::planning || task->dueTimeOrZero() <= 0) co_return;
    if (const auto expander = planExpander(planSectionOf(task->dueTimeOrZero()))) expander->expand();
}

}  // namespace iw::calendar
