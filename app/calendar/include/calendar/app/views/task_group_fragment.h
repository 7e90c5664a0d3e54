#pragma once
// TaskGroupFragment: the view of the inbox, the planned list and a user group: the title (a user
// group's with its rename and delete), the new-task row, then the open tasks and the
// folded-per-group "to_do_completed" section last; the planned list shows its overdue, today and
// upcoming sections instead. Each row has the task menu and is dragged as the task payload with
// "from" "group"; a drop reorders it through the controller. Rebuilt on every controller update.
// UI thread.

#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/states/rect_key.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/expand_tile.h"
#include "calendar/app/widgets/new_task_widget.h"

#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QScrollArea;

namespace iw::calendar {

class FragmentTitle;

class TaskGroupFragment final : public QWidget {
    Q_OBJECT
public:
    explicit TaskGroupFragment(QWidget* parent = nullptr);

    TaskGroupController& controller() const { return *controller_; }
    FragmentTitle* title() const { return title_; }
    NewTaskWidget* newTaskWidget() const { return newTaskWidget_; }
    const TaskDrop& willDropTask() const { return dropHandler_->willDrop(); }
    // The expander of a planned section, by its title; null before the section was built.
    std::shared_ptr<ExpandTileController> planExpander(const QString& title) const;
    // The completed section's expander of the group shown; null before one was built.
    const std::shared_ptr<ExpandTileController>& completedExpander() const { return completedExpandController_; }

    // The drop position at the global point. The planned list's header bands open their section
    // (the only task of its own section answers itself, so it stays shown); a folded completed
    // header's band opens it; else the row half under the point.
    TaskDrop getPointTask(QPoint globalPoint);
    // Adds the task through the controller; a dated task of the planned list opens its section.
    QCoro::Task<> onNewTask(TaskPtr task);
    void rebuild();

private:
    void showTitle(const TaskGroupPtr& shown);
    QWidget* taskRow(const TaskPtr& task);
    QWidget* section(const QString& title, const TaskList& tasks, const std::shared_ptr<ExpandTileController>& expander, RectKey& headerKey);

    std::shared_ptr<TaskGroupController> controller_;
    FragmentTitle* title_;
    QMetaObject::Connection titleWatch_;
    NewTaskWidget* newTaskWidget_;
    QScrollArea* list_;
    TaskDropHandler* dropHandler_;
    std::map<QString, std::shared_ptr<ExpandTileController>> planExpandControllers_;  // by section title
    std::vector<std::pair<QString, RectKey>> planRectKeys_;                        // header titles, in order
    RectKey completedRectKey_;
    std::shared_ptr<ExpandTileController> completedExpandController_;
    std::map<QString, std::shared_ptr<ExpandTileController>> completedExpandControllers_;  // by group key
    QString currentGroupKey_;
};

}  // namespace iw::calendar
