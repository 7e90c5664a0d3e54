#pragma once
// A task's row as both views list it, wired to the view's controller (TodoAllController or
// TaskGroupController, which answer the same row calls). UI thread.

#include "calendar/app/states/rect_key.h"
#include "calendar/app/views/task_view_dialogs.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/new_task_widget.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "lib_base/guarded_context.h"

#include <QPointer>

#include <memory>

namespace iw::calendar {

// The row of the task: the circle to onStatus, a Ctrl-click to the selection (a plain one clears
// it), an edit's end to onUpdateTask with the shown task, the link icon to onLickClick; a row
// entering its edit look resets the view's new-task row.
template <class Controller>
TaskItemWidget* wiredTaskItem(Controller* controller, QCoro::Task<> (Controller::*onStatus)(TaskPtr), const TaskPtr& task,
                              NewTaskWidget* newTask) {
    return new TaskItemWidget(
        task, [controller, onStatus](TaskPtr t) { startDetached((controller->*onStatus)(std::move(t))); },
        [controller](TaskPtr t) { t ? controller->onSelectTask(t) : controller->clearTaskSelectState(); },
        [controller, task](TaskPtr t) { startDetached(controller->onUpdateTask(std::move(t), task)); },
        [controller](TaskPtr t) { startDetached(controller->onLickClick(std::move(t))); },
        [newTask](bool editing) {
            if (editing) newTask->onReset();
        });
}

// The list item of the task: its column (see taskRowWithPlaceholder) in a drag area whose drag
// marks the task moved and carries the payload with from ("all" or "group"), in the region of
// the task menu (date, move, delete behind the confirmation); the area's rectangle is kept in the
// state's taskRectKeys. onDragEnd runs when the drag is over.
template <class Controller>
QWidget* draggableTaskRow(QWidget* view, Controller* controller, const TaskPtr& task, QWidget* column, const QString& from,
                          std::function<void()> onDragEnd) {
    auto* area = new TaskDragArea(
        column,
        [controller, task, from]() -> QMimeData* {
            controller->state().moveTask.setValue(task);
            return taskDragData(*task, from);
        },
        std::move(onDragEnd));
    controller->state().taskRectKeys.put(task, RectKey(area));
    const QPointer<QWidget> guard(view);
    const TaskMenuActions actions{
        .pickDate =
            [view, guard, controller, task] {
                startDetached(pickTaskDate(view->window(), task, [guard, controller](std::optional<QDateTime> date) {
                    if (guard) startDetached(controller->onResetDate(date));
                }));
            },
        .moveTo = [controller](TaskGroupPtr group) { startDetached(controller->onMoveTask(std::move(group))); },
        .deleteTasks =
            [view, guard, controller] {
                startDetached(confirmDelete(view->window(), QStringLiteral("to_do_delete_task_tips"), [guard, controller] {
                    if (guard) startDetached(controller->onDeleteTasks());
                }));
            },
    };
    auto* region = new PopupMenuRegion(area, taskMenu(*task, controller->state().moveGroupList.items(), actions), {},
                                       [controller, task] { controller->onRightTask(task); });
    region->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return region;
}

}  // namespace iw::calendar
