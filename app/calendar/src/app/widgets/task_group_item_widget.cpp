/*
 * Shows one row for a task group in one of two forms, picked once in the constructor: an edit
 * field while the group is new, otherwise icon, title and task count. In the edit form the typed
 * text is mirrored into the record's editTitle, and Enter or loss of focus calls
 * updateTaskGroup(), which stores the name and ends the new state. In the other form the record's
 * change signals keep title and count current. paintEvent() reads the selection straight from the
 * record.
 */
#include "calendar/app/widgets/task_group_item_widget.h"

#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/popup_menu_region.h"
#include "lib_base/translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace iw::calendar {

TaskGroupItemWidget::TaskGroupItemWidget(TaskGroupPtr taskGroup, bool isDropTarget, GroupAction onTaskGroupClick,
                                         GroupAction onDeleteTaskGroup, GroupAction onUpdateTaskGroup, QWidget* parent)
    : QWidget(parent),
      taskGroup_(std::move(taskGroup)),
      isDropTarget_(isDropTarget),
      onTaskGroupClick_(std::move(onTaskGroupClick)),
      onDeleteTaskGroup_(std::move(onDeleteTaskGroup)),
      onUpdateTaskGroup_(std::move(onUpdateTaskGroup)) {
    setFixedHeight(look::kRowHeight);
    setAttribute(Qt::WA_Hover);
    build();
    // No selected state is copied into the row; the signal only asks for a repaint.
    connect(taskGroup_.get(), &TaskGroupEntity::isSelectedChanged, this, qOverload<>(&QWidget::update));
}

QString TaskGroupItemWidget::iconName(const TaskGroupEntity& group) {
    // Checked first, so a group with a list id keeps the custom icon even if its title matches one
    // of the virtual lists.
    if (group.taskListId) return QStringLiteral("ic_custom_todo.svg");
    if (hasVirtualTitle(group, inboxKey)) return QStringLiteral("ic_inbox.svg");
    if (hasVirtualTitle(group, plannedKey)) return QStringLiteral("ic_planned.svg");
    if (hasVirtualTitle(group, completedKey)) return QStringLiteral("ic_completed.svg");
    if (hasVirtualTitle(group, allKey)) return QStringLiteral("ic_all.png");
    return QStringLiteral("ic_custom_todo.svg");
}

void TaskGroupItemWidget::build() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    if (taskGroup_->isNew()) {
        // Stays true until the first focus event reaches the field. If that is a FocusOut, it is
        // swallowed instead of ending an edit that has not begun.
        isChangingEdit_ = true;
        row->addWidget(look::iconLabel(QStringLiteral("ic_custom_todo.svg"), 20, this));
        // A half-typed name kept in the record comes first, so a row rebuilt during the edit shows
        // it again.
        field_ = new QLineEdit(taskGroup_->editTitle.value_or(taskGroup_->title().value_or(QString())), this);
        field_->setFixedHeight(32);
        look::applyInputRules(field_);
        field_->installEventFilter(this);
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { taskGroup_->editTitle = text; });
        connect(field_, &QLineEdit::returnPressed, this, [this] { updateTaskGroup(field_->text()); });
        row->addWidget(field_, 1);
        // Once the row is placed in the sidebar (it is built without a parent).
        QTimer::singleShot(0, field_, [field = field_] {
            field->setFocus();
            field->selectAll();  // typing replaces the preset name
        });
        return;
    }
    row->addWidget(look::iconLabel(iconName(*taskGroup_), 20, this));
    auto* title = new QLabel(taskGroup_->obsTitle(), this);
    look::styleLabel(title, look::text, 14);
    // Lets the label shrink below its text width; a long title would otherwise force the row
    // wider.
    title->setMinimumWidth(1);
    row->addWidget(title, 1);
    // The label is the context object, so the connection ends with it. The raw pointer keeps the
    // lambda from holding the record alive through its own connection.
    connect(taskGroup_.get(), &TaskGroupEntity::obsTitleChanged, title, [title, group = taskGroup_.get()] { title->setText(group->obsTitle()); });
    // The count follows the record: a task completed or added elsewhere recounts it.
    auto* count = new QLabel(this);
    count->setObjectName(QStringLiteral("taskCount"));
    look::styleLabel(count, look::count, 14);
    row->addWidget(count);
    const auto showCount = [count, group = taskGroup_.get()] {
        count->setText(QString::number(group->taskNum()));
        // A count of zero is hidden rather than shown as 0.
        count->setVisible(group->taskNum() > 0);
    };
    showCount();
    connect(taskGroup_.get(), &TaskGroupEntity::taskNumChanged, count, showCount);
}

void TaskGroupItemWidget::updateTaskGroup(const QString& text) {
    const QString trimmed = text.trimmed();
    // A blank name keeps the existing title and skips the callback, yet the new state still ends
    // below.
    if (taskGroup_->isNew() && !trimmed.isEmpty()) {
        taskGroup_->setTitle(trimmed);
        onUpdateTaskGroup_(taskGroup_);
    }
    taskGroup_->editTitle.reset();
    isChangingEdit_ = false;
    // Comes after the save, which requires isNew(). Once it is false, the focus loss that follows
    // Enter runs through here without saving twice.
    taskGroup_->setIsNew(false);
}

bool TaskGroupItemWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusOut && !isChangingEdit_)
            updateTaskGroup(taskGroup_->editTitle.value_or(taskGroup_->title().value_or(QString())));
        isChangingEdit_ = false;
    }
    return false;
}

void TaskGroupItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A row still being named does not act as a click target.
    if (event->button() == Qt::LeftButton && !taskGroup_->isNew()) onTaskGroupClick_(taskGroup_);
}

void TaskGroupItemWidget::enterEvent(QEnterEvent*) { setCursor(Qt::PointingHandCursor); }
void TaskGroupItemWidget::leaveEvent(QEvent*) { setCursor(Qt::ArrowCursor); }

void TaskGroupItemWidget::paintEvent(QPaintEvent*) {
    QColor background;
    // The drop highlight wins over selection and open menu. With none of them set the colour stays
    // invalid and nothing is drawn.
    if (isDropTarget_) background = look::hover;
    else if (taskGroup_->isSelected() || isMenuShow_) background = look::line;
    if (!background.isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(rect(), look::kRadius, look::kRadius);
}

}  // namespace iw::calendar
