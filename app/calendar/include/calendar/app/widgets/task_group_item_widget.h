#pragma once
// TaskGroupItemWidget: one sidebar row: the icon of its list, the title and the open count;
// 0xFFD0E7F3 under a dragged task, 0xFFEFEFEF when shown or while its menu is open. A user group
// has the rename and delete menu; while the group's isNew is set the row is a name field that
// saves on Enter or focus loss (a blank name keeps the title). UI thread.

#include "calendar/domain/task_group_entity.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace iw::calendar {

class TaskGroupItemWidget final : public QWidget {
    Q_OBJECT
public:
    using GroupAction = std::function<void(TaskGroupPtr)>;

    TaskGroupItemWidget(TaskGroupPtr taskGroup, bool isDropTarget, GroupAction onTaskGroupClick, GroupAction onDeleteTaskGroup,
                        GroupAction onUpdateTaskGroup, QWidget* parent = nullptr);

    const TaskGroupPtr& taskGroup() const { return taskGroup_; }
    QLineEdit* editField() const { return field_; }
    // The icon of the row's list.
    static QString iconName(const TaskGroupEntity& group);
    // Saves the entered name when the row is still in its edit look and the name is not blank.
    void updateTaskGroup(const QString& text);
    // The row's menu opened or closed: grey while open.
    void setMenuShow(bool shown) {
        isMenuShow_ = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    TaskGroupPtr taskGroup_;
    bool isDropTarget_;
    GroupAction onTaskGroupClick_, onDeleteTaskGroup_, onUpdateTaskGroup_;
    bool isMenuShow_ = false;
    bool isChangingEdit_ = false;
    QLineEdit* field_ = nullptr;
};

}  // namespace iw::calendar
