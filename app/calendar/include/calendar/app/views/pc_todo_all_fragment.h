#pragma once
// PCTodoAllFragment: the view of the all and completed lists: the title, the new-task row (all
// only) and one folding section per group of TaskAllState with its task rows, each with the task
// menu and dragged as the task payload with "from" "all". A task dragged over the list opens a
// folded section under its header band and shows a placeholder above or below the row under the
// pointer; a drop hands the two to the controller. Rebuilt on every controller update. UI thread.

#include "calendar/app/controllers/todo_all_controller.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/new_task_widget.h"

#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace iw::calendar {

class FragmentTitle;

class PCTodoAllFragment final : public QWidget {
    Q_OBJECT
public:
    explicit PCTodoAllFragment(QWidget* parent = nullptr);

    TodoAllController& controller() const { return *controller_; }
    NewTaskWidget* newTaskWidget() const { return newTaskWidget_; }
    const TaskDrop& willDropTask() const { return dropHandler_->willDrop(); }

    // The drop position at the global point; a header band opens its folded section and has none.
    TaskDrop getPointTask(QPoint globalPoint);
    void rebuild();

private:
    QWidget* section(const TaskGroupPtr& group);
    QWidget* taskRow(const TaskPtr& task);

    std::shared_ptr<TodoAllController> controller_;
    FragmentTitle* title_;
    NewTaskWidget* newTaskWidget_;
    TaskDropHandler* dropHandler_;
    QVBoxLayout* layout_;
    QScrollArea* list_;
    QWidget* content_ = nullptr;
};

}  // namespace iw::calendar
