/*
 * Shows one task as a row with a normal look (status icon, title, due time, link) and an edit look
 * (text field, due chip). The edit state lives in the task: clicking the text sets it, and the
 * task's change signal makes showLook() switch, so rows sharing a task switch together. Enter or
 * loss of focus ends the edit in updateTaskTitleTime(). Changes to title, due time or status go to
 * the callbacks on a clone, never into the row's own task. The normal look is filled once, in the
 * constructor.
 */
#include "calendar/app/widgets/task_item_widget.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "calendar/common/time_utils.h"
#include "lib_base/guarded_context.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace iw::calendar {

TaskItemWidget::TaskItemWidget(TaskPtr task, TaskAction onStatusChange, TaskAction onTaskClick, TaskAction onTaskUpdate,
                               TaskAction onLinkClick, std::function<void(bool)> onEditChange, QWidget* parent)
    : QWidget(parent),
      task_(std::move(task)),
      onStatusChange_(std::move(onStatusChange)),
      onTaskClick_(std::move(onTaskClick)),
      onTaskUpdate_(std::move(onTaskUpdate)),
      onLinkClick_(std::move(onLinkClick)),
      onEditChange_(std::move(onEditChange)),
      inputText_(task_->title.value_or(QString())) {
    setFixedHeight(look::kRowHeight);
    setAttribute(Qt::WA_Hover);
    looks_ = new QStackedLayout(this);

    normal_ = new QWidget(this);
    looks_->addWidget(normal_);

    const look::DueEditRow edit = look::dueEditRow(this, this);
    edit_ = edit.row;
    field_ = edit.field;
    chip_ = edit.chip;
    looks_->addWidget(edit_);

    // textEdited fires for typing only, so the setText() in showLook() does not write back into
    // inputText_.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { inputText_ = text; });
    connect(field_, &QLineEdit::returnPressed, this, [this] { updateTaskTitleTime(field_->text()); });
    // The view hears of the change before the edit field takes the focus: a row entering its
    // edit look closes the view's input row first, so that row's focus loss hands over nothing.
    connect(task_.get(), &TaskEntity::isEditChanged, this, [this] {
        if (onEditChange_) onEditChange_(task_->isEdit());
        showLook();
    });
    connect(task_.get(), &TaskEntity::isSelectedChanged, this, qOverload<>(&QWidget::update));
    // Runs before showLook(), which reads the edit due time for the chip.
    resetDueTime();
    fillNormal();
    showLook();
}

void TaskItemWidget::resetDueTime() {
    // A row built while its task is being edited must not overwrite a date already picked in that
    // edit.
    if (task_->isEdit()) return;
    const std::int64_t due = task_->dueTimeOrZero();
    // A stored time below 1 counts as no due date and becomes an invalid QDateTime.
    task_->setEditDueTime(due < 1 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(due));
}

void TaskItemWidget::fillNormal() {
    auto* row = new QHBoxLayout(normal_);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    const bool completed = task_->status == statusCompleted;
    status_ = look::iconLabel(completed ? QStringLiteral("ic_task_completed.svg") : QStringLiteral("ic_circle.svg"), 20, normal_);
    status_->setCursor(Qt::PointingHandCursor);
    status_->installEventFilter(this);
    row->addWidget(status_);

    textArea_ = new QWidget(normal_);
    textArea_->installEventFilter(this);
    auto* lines = new QVBoxLayout(textArea_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    auto* title = new QLabel(textArea_);
    look::styleLabel(title, completed ? look::faded : look::text, 14);
    QFont titleFont = title->font();
    titleFont.setStrikeOut(completed);
    title->setFont(titleFont);
    // Elided with the label's own metrics, so this has to follow the styling and font changes
    // above; text wider than 600 pixels is cut.
    title->setText(title->fontMetrics().elidedText(task_->title.value_or(QString()), Qt::ElideRight, 600));
    title->setMinimumWidth(1);
    lines->addStretch();
    lines->addWidget(title);
    if (task_->dueTimeOrZero() > 0) {
        auto* due = new QLabel(formatTodoTime(task_->dueTimeOrZero()), textArea_);
        due->setObjectName(QStringLiteral("dueLabel"));
        look::styleLabel(due, look::dueLabelColour(*task_), 12);
        lines->addWidget(due);
    }
    lines->addStretch();
    row->addWidget(textArea_, 1);

    if (!task_->links.value_or(QString()).isEmpty()) {
        QLabel* link = look::iconLabel(QStringLiteral("ic_link_pc.svg"), 20, normal_);
        // eventFilter() recognises the icon by this name, as no member points to it.
        link->setObjectName(QStringLiteral("linkIcon"));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        row->addWidget(link);
    }
}

void TaskItemWidget::showLook() {
    if (!task_->isEdit()) {
        looks_->setCurrentWidget(normal_);
        return;
    }
    // Text typed so far wins over the stored title, so a refresh in mid-edit, such as after the
    // date dialog, loses nothing.
    field_->setText(inputText_.value_or(task_->title.value_or(QString())));
    look::showDueChip(static_cast<QLabel*>(chip_), task_->editDueTime());
    looks_->setCurrentWidget(edit_);
    // A row of a view not shown holds the same task: only a shown row takes the focus, so the
    // hidden one never loses it and ends the edit.
    if (field_->isVisible()) field_->setFocus();
}

void TaskItemWidget::updateTaskTitleTime(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDateTime due = task_->editDueTime();
    // Uses 0 for no date so that it compares directly with dueTimeOrZero().
    const std::int64_t editedDue = due.isValid() ? due.toMSecsSinceEpoch() : 0;
    TaskPtr edited = task_->clone();
    // A blank title counts as unchanged: the task keeps its old one.
    const bool titleChanged = !trimmed.isEmpty() && trimmed != task_->title.value_or(QString());
    if (titleChanged) edited->title = trimmed;
    // One callback at most, even if both parts changed. With a new title and a date going from 0
    // to a picked time, the clone already carries the title when it is sent from this branch.
    if (editedDue != edited->dueTimeOrZero()) {
        edited->dueTime = editedDue;
        onTaskUpdate_(edited);
    } else if (titleChanged) {
        onTaskUpdate_(edited);
    }
    inputText_.reset();
    // Last step, since its signal switches the look and hides the field. The focus loss this
    // causes finds the edit over and is ignored by eventFilter().
    task_->setIsEdit(false);
}

QCoro::Task<> TaskItemWidget::pickDate() {
    task_->setIsSelected(true);
    // Set before the dialog opens; otherwise the field losing its focus would end the edit.
    task_->isPickDate = true;
    const QDateTime due = task_->editDueTime();
    // The coroutine holds the task itself, so the flag is cleared and the date stored even if this
    // row is destroyed during the wait.
    const TaskPtr task = task_;
    const QPointer<TaskItemWidget> self(this);
    QCoro::Task<std::optional<QDateTime>> asking =
        TodoDatePickerDialog::askForDue(window(), due, [task] { task->setEditDueTime(QDateTime()); });
    const std::optional<QDateTime> picked = co_await std::move(asking);
    task->isPickDate = false;
    // No answer leaves the edit due time as it is.
    if (picked) task->setEditDueTime(*picked);
    // Only a surviving row whose task is still being edited is refreshed. Giving the focus back
    // matters because its next loss is what ends the edit.
    if (self && task->isEdit()) {
        self->showLook();
        self->field_->setFocus();
    }
}

void TaskItemWidget::setHover(bool hover) {
    isHover_ = hover;
    setCursor(hover ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TaskItemWidget::enterEvent(QEnterEvent*) { setHover(true); }
void TaskItemWidget::leaveEvent(QEvent*) { setHover(false); }

bool TaskItemWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusOut && task_->isEdit() && !task_->isPickDate) {
        // When inputText_ holds nothing, the empty text passed here leaves the title alone, but a
        // changed date is still sent.
        updateTaskTitleTime(inputText_.value_or(QString()));
        // Works only once the edit has ended, because resetDueTime() does nothing during one. It
        // puts the stored due time back as the starting point for the next edit.
        resetDueTime();
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (watched == chip_) {
        startDetached(pickDate());
        return true;
    }
    if (watched == status_) {
        TaskPtr toggled = task_->clone();
        // Any status other than statusNeedsAction turns into statusNeedsAction. The row's own task
        // and icon stay as they are here.
        toggled->status = task_->status == statusNeedsAction ? statusCompleted : statusNeedsAction;
        onStatusChange_(toggled);
        return true;
    }
    if (watched == textArea_) {
        // Matches Ctrl alone: with Ctrl and Shift together the click starts an edit.
        if (mouse->modifiers() == Qt::ControlModifier) {
            onTaskClick_(task_);
            return true;
        }
        // A plain click passes a null task, so the handler has to accept one. It runs before the
        // edit starts.
        onTaskClick_(nullptr);
        setHover(false);
        task_->setIsEdit(true);
        return true;
    }
    if (watched->objectName() == QLatin1String("linkIcon")) {
        onLinkClick_(task_);
        return true;
    }
    return false;
}

void TaskItemWidget::paintEvent(QPaintEvent*) {
    // The edit look gets no background; otherwise selection takes precedence over hover.
    if (task_->isEdit() || (!task_->isSelected() && !isHover_)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(task_->isSelected() ? look::selected : look::hover);
    painter.drawRoundedRect(rect(), look::kRadius, look::kRadius);
}

}  // namespace iw::calendar
