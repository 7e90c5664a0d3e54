#pragma once
// TaskGroupFragment: the view of the inbox, the planned list and a user group: the title (a user
// group's with its rename and delete), the new-task row, then the open tasks and the
// folded-per-group "to_do_completed" section last; the planned list shows its overdue, today and
// upcoming sections instead. Each row has the task menu.
// Rebuilt on every controller update. UI thread.

#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/widgets/expand_tile.h"
#include "calendar/app/widgets/new_task_widget.h"

#include <QWidget>

#include <map>

class QScrollArea;

namespace iw::calendar {

class FragmentTitle;

class TaskGroupFragment final : public QWidget {
    Q_OBJECT
public:
    explicit TaskGroupFragment(QWidget* parent = nullptr);

    TaskGroupController& controller() const { return *controller_; }
    FragmentTitle* title() const { return title_; }
    void rebuild();

private:
    void showTitle(const TaskGroupPtr& shown);
    QWidget* taskRow(const TaskPtr& task);
    QWidget* section(const QString& key, const QString& title, const TaskList& tasks, bool startOpen);
    QCoro::Task<> showDateDialog(TaskPtr task);
    QCoro::Task<> showDeleteTips();
    QCoro::Task<> showDeleteGroupTips();

    std::shared_ptr<TaskGroupController> controller_;
    FragmentTitle* title_;
    QMetaObject::Connection titleWatch_;
    NewTaskWidget* newTaskWidget_;
    QScrollArea* list_;
    std::map<QString, std::shared_ptr<ExpandTileController>> expandControllers_;  // by group and section
};

}  // namespace iw::calendar
