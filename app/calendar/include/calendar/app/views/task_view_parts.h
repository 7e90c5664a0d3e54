#pragma once
// What the all view and the group view build alike: the task drag payload and the drag it
// starts, a folding section with its header, and the task menu. UI thread.

#include "calendar/app/widgets/expand_tile.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "calendar/domain/task_group_entity.h"
#include "calendar/domain/task_entity.h"

#include <QByteArray>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;

namespace iw::calendar {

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
