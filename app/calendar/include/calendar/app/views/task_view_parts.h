#pragma once
// What the all view and the group view build alike: the task drag payload and the drag it
// starts, a folding section with its header, and the task menu. UI thread.

#include "calendar/app/states/task_rect_keys.h"
#include "calendar/app/states/view_types.h"
#include "calendar/app/widgets/expand_tile.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/domain/task_group_entity.h"
#include "calendar/domain/task_entity.h"
#include "lib_base/ui/observable_value.h"

#include <QByteArray>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QScrollArea;

namespace iw::calendar {

// A view's new-task row inset as its list is.
QWidget* newTaskBox(QWidget* newTaskRow, QWidget* parent);
// A list's scrolling frameless area on the page's surface.
QScrollArea* taskListArea(QWidget* parent);

// The bytes of {"data":"<toJson>","from":"<from>"} ("all" or "group").
QByteArray taskDragPayload(const TaskEntity& task, const QString& from);
// The drag item of a task: the payload under the task-move format and the "task-item" marker.
QMimeData* taskDragData(const TaskEntity& task, const QString& from);

// A folding section: the arrow and the title at 16 px as header, the rows as body. The header's
// title label is returned through titleOut (for its rectangle key).
ExpandTile* taskSection(const QString& title, std::vector<QWidget*> rows, std::shared_ptr<ExpandTileController> controller,
                        std::function<void(bool)> onExpansionChanged, QWidget** titleOut);

struct TaskMenuActions {
    std::function<void()> pickDate;
    std::function<void(TaskGroupPtr)> moveTo;
    std::function<void()> deleteTasks;
};
// The task menu: pick date; move to (the groups of moveGroups whose taskListId differs from
// the task's, when there is one); delete (red).
std::vector<MenuPopupItem> taskMenu(const TaskEntity& task, const TaskGroupList& moveGroups, const TaskMenuActions& actions);

using TaskDrop = std::optional<DragAndDropElement<TaskPtr>>;

// True when both name the same row and side, or both none.
bool sameDrop(const TaskDrop& a, const TaskDrop& b);

// A task's place in a list during a drag: its row (none for the dragged task itself, which leaves
// its old place) and the dragged task's row above or below it when the drop position is at it.
QWidget* taskRowWithPlaceholder(const TaskPtr& task, const TaskPtr& moveTask, const TaskDrop& willDrop,
                                const std::function<QWidget*(const TaskPtr&)>& makeRow);

// The drop position at a global point among the rows of rectKeys: the first laid-out row holding
// it, on its upper (top) or lower (bottom) half; none outside every row.
TaskDrop rowDropAt(const TaskRectKeys& rectKeys, QPoint globalPoint);

// True when the point lies in the band of a header's height below and including the header.
bool inHeaderBand(const QRect& header, QPoint globalPoint);

// A view's task list as drop target, on its viewport, with the drag's drop position: a drag of
// the task-move format entering or moving sets the position at the pointer (answered move), leaving
// clears it, a drop hands the dragged task and the position to drop when both are set; the view
// rebuilds whenever the position changes and when the drag is over.
class TaskDropHandler final : public QObject {
public:
    struct Hooks {
        std::function<TaskDrop(QPoint globalPoint)> pointTask;
        ui::ObservableValue<TaskPtr>* moveTask;  // the view state's dragged task
        std::function<void(TaskPtr task, DragAndDropElement<TaskPtr> target)> drop;
        std::function<void()> rebuild;
    };
    TaskDropHandler(QWidget* viewport, Hooks hooks);

    const TaskDrop& willDrop() const { return willDrop_; }
    void setWillDrop(TaskDrop drop);
    // The drag is over: no dragged task, no drop position, the view rebuilt.
    void endDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* viewport_;
    Hooks hooks_;
    TaskDrop willDrop_;
};

// Wraps a task row: a left-button drag past the start distance runs the drag of startDrag
// (which answers the drag's data, or null for none) with move as the only action.
class TaskDragArea final : public QWidget {
    Q_OBJECT
public:
    TaskDragArea(QWidget* row, std::function<QMimeData*()> startDrag, std::function<void()> onDragEnd, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QMimeData*()> startDrag_;
    std::function<void()> onDragEnd_;
    QPoint pressPoint_;
    bool pressed_ = false;
};

}  // namespace iw::calendar
