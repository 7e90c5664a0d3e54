#pragma once
// PCTodoSideBar: the to-do tab's left column, 210 px wide with a 1 px border in 0xFFEFEFEF: one
// row per entry of TodoState (a line under the virtual "completed" row), the user groups' rename
// and delete menu, and the "to_do_new_task_group" button at the foot. A task dragged over a row
// lights it; a drop there moves the task through the sidebar controller. UI thread.

#include "calendar/app/controllers/side_bar_controller.h"

#include <QWidget>

class QScrollArea;

namespace iw::calendar {

class PCTodoSideBar final : public QWidget {
    Q_OBJECT
public:
    explicit PCTodoSideBar(QWidget* parent = nullptr);

    SideBarController& controller() const { return *controller_; }
    const TaskGroupPtr& hoverTaskGroup() const { return hoverTaskGroup_; }
    QWidget* addButton() const { return addButton_; }
    // The group whose drawn row holds the global point; null when none.
    TaskGroupPtr getPointTaskGroup(QPoint globalPoint) const;
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* row(const TaskGroupPtr& group);
    void setHover(TaskGroupPtr group);
    // Deletes the group once the confirmation answers true.
    void deleteGroup(TaskGroupPtr group);

    std::shared_ptr<SideBarController> controller_;
    TaskGroupPtr hoverTaskGroup_;
    QStringList dragTaskData_;
    QScrollArea* list_;
    QWidget* addButton_;
};

}  // namespace iw::calendar
