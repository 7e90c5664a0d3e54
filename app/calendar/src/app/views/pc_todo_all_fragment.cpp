/*
 * Shows the tasks of several groups as foldable sections in one scrolling list, for either the
 * "all" or the "completed" view. The controller holds the state, and each refresh it requests
 * makes rebuild replace the entire list content. While building, the sections and rows record
 * where they stand on screen, and getPointTask reads those records to turn a drag position into a
 * drop target. Folding state lives in the controller's state, so it outlasts the widgets.
 */
#include "calendar/app/views/pc_todo_all_fragment.h"

#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/task_rows.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/common/drag_ext.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::calendar {
namespace {

// Falls back from the list id to the title and then to an empty string. Groups without an id that
// have the same title therefore share one key, and with it one folding state.
QString sectionKey(const TaskGroupEntity& group) { return group.taskListId.value_or(group.title().value_or(QString())); }

}  // namespace

PCTodoAllFragment::PCTodoAllFragment(QWidget* parent) : QWidget(parent), controller_(TodoAllController::get()) {
    setObjectName(QStringLiteral("todoAllFragment"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    title_ = new FragmentTitle(this);
    layout_->addWidget(title_);
    newTaskWidget_ = new NewTaskWidget([this](TaskPtr task) { startDetached(controller_->onNewTask(std::move(task))); }, this);
    layout_->addWidget(newTaskBox(newTaskWidget_, this));
    list_ = taskListArea(this);
    dropHandler_ = new TaskDropHandler(list_->viewport(),
                                       {.pointTask = [this](QPoint at) { return getPointTask(at); },
                                        .moveTask = &controller_->state().moveTask,
                                        .drop = [this](TaskPtr task, DragAndDropElement<TaskPtr> target) {
                                            startDetached(controller_->onDragTask(std::move(task), std::move(target)));
                                        },
                                        .rebuild = [this] { rebuild(); }});
    layout_->addWidget(list_, 1);
    // Queued, so the rebuild runs from the event loop and not inside the code that asked for the
    // refresh, which may have been called from a row about to be deleted.
    connect(controller_.get(), &TodoAllController::refreshRequested, this, &PCTodoAllFragment::rebuild, Qt::QueuedConnection);
    // Has to come last: building rows reads newTaskWidget_, dropHandler_ and list_.
    rebuild();
}

void PCTodoAllFragment::rebuild() {
    TaskAllState& state = controller_->state();
    const bool all = state.taskGroupType == TaskGroupType::all;
    title_->setTitle(iw::tr(QLatin1String(all ? allKey : completedKey)));
    // The parent is the box made by newTaskBox, so its margins disappear together with the input
    // row.
    newTaskWidget_->parentWidget()->setVisible(all);
    // The flag is used up here, so later refreshes of the same view leave a half-typed new task
    // alone.
    if (state.isFragmentChanged) {
        newTaskWidget_->onReset();
        state.isFragmentChanged = false;
    }
    // These records belong to the widgets about to be replaced, and the sections built below fill
    // them again.
    state.groupRectKeys.clear();
    state.taskRectKeys.clear();
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(24, 0, 25, 0);
    sections->setSpacing(0);
    for (const TaskGroupPtr& group : state.taskGroupList.items()) sections->addWidget(section(group));
    sections->addStretch();
    list_->setWidget(content);  // deletes the former content
    content_ = content;
}

QWidget* PCTodoAllFragment::section(const TaskGroupPtr& group) {
    TaskAllState& state = controller_->state();
    const QString key = sectionKey(*group);
    // The reference points into the map, so assigning it stores the new controller. Later rebuilds
    // find it under the same key and keep the section as the user left it.
    std::shared_ptr<ExpandTileController>& expander = state.expandControllers[key];
    if (!expander) expander = std::make_shared<ExpandTileController>(true);
    std::vector<QWidget*> rows;
    for (const TaskPtr& task : controller_->getTaskList(*group)) rows.push_back(taskRow(task));
    QWidget* title = nullptr;
    ExpandTile* tile = taskSection(group->title().value_or(QString()), std::move(rows), expander,
                                   [group](bool expanded) { group->isExpand = expanded; }, &title);
    // The record covers the title label, not the whole tile, because getPointTask tests the header
    // apart from the rows.
    state.groupRectKeys[key] = RectKey(title);
    return tile;
}

QWidget* PCTodoAllFragment::taskRow(const TaskPtr& task) {
    TodoAllController* controller = controller_.get();
    const auto item = [this, controller](const TaskPtr& shown) {
        return wiredTaskItem(controller, &TodoAllController::updateTaskStatus, shown, newTaskWidget_);
    };
    QWidget* column = taskRowWithPlaceholder(task, controller->state().moveTask.value(), dropHandler_->willDrop(), item);
    return draggableTaskRow(this, controller, task, column, QStringLiteral("all"), [this] { dropHandler_->endDrag(); });
}

// Hovering a header opens its section and offers no drop, so the rows can be reached as the drag
// goes on. Headers are tested before rows, so a header band wins where it overlaps the first row.
TaskDrop PCTodoAllFragment::getPointTask(QPoint globalPoint) {
    TaskAllState& state = controller_->state();
    for (const auto& [key, rectKey] : state.groupRectKeys) {
        const std::optional<QRect> rect = rectKey.globalRect();
        if (!rect) continue;
        if (inHeaderBand(*rect, globalPoint)) {
            if (auto found = state.expandControllers.find(key); found != state.expandControllers.end()) found->second->expand();
            return std::nullopt;
        }
    }
    return rowDropAt(state.taskRectKeys, globalPoint);
}

}  // namespace iw::calendar
