/*
 * Shows one row with two looks, a button and an input row, and hands a new task to the callback
 * when the input ends. Clicking the button opens the input; Enter or loss of focus goes through
 * submit(), which builds the task and brings the button back. The chip runs pickDate(), a
 * coroutine that waits for the date dialog while isPickDate_ holds off the submit on focus loss.
 */
#include "calendar/app/widgets/new_task_widget.h"

#include "calendar/app/theme/todo_look.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "calendar/common/time_utils.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>

namespace iw::calendar {

NewTaskWidget::NewTaskWidget(std::function<void(TaskPtr)> onNewTask, QWidget* parent)
    : QWidget(parent), onNewTask_(std::move(onNewTask)) {
    setFixedHeight(look::kRowHeight);
    looks_ = new QStackedLayout(this);

    button_ = new QWidget(this);
    button_->setObjectName(QStringLiteral("newTaskButton"));
    button_->setAttribute(Qt::WA_StyledBackground);
    button_->setStyleSheet(QStringLiteral("#newTaskButton { background: %1; border-radius: 7px; }").arg(look::hover.name()));
    button_->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(button_);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(look::iconLabel(QStringLiteral("ic_add.svg"), 20, button_));
    auto* text = new QLabel(iw::tr(QStringLiteral("to_do_new_task")), button_);
    look::styleLabel(text, look::accent, 16);
    row->addWidget(text, 1);
    button_->installEventFilter(this);
    looks_->addWidget(button_);

    const look::DueEditRow input = look::dueEditRow(this, this);
    input_ = input.row;
    field_ = input.field;
    chip_ = input.chip;
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(field_->text()); });
    looks_->addWidget(input_);
    look::showDueChip(chip_, dueDate_);
}

// An invalid date means no due date; the chip is redrawn here so it matches dueDate_.
void NewTaskWidget::setDueDate(QDateTime due) {
    dueDate_ = std::move(due);
    look::showDueChip(chip_, dueDate_);
}

QCoro::Task<> NewTaskWidget::pickDate() {
    // Must be set before the dialog opens, because the field loses the focus to it.
    isPickDate_ = true;
    const QPointer<NewTaskWidget> self(this);
    // This callback clears the date; it goes through the guarded pointer since the row may be gone
    // by then.
    QCoro::Task<std::optional<QDateTime>> asking = TodoDatePickerDialog::askForDue(window(), dueDate_, [self] {
        if (self) self->setDueDate(QDateTime());
    });
    const std::optional<QDateTime> picked = co_await std::move(asking);
    // The row can be destroyed during the wait, so no member may be touched before this check.
    if (!self) co_return;
    isPickDate_ = false;
    // An empty answer leaves the due date as it stands.
    if (picked) setDueDate(*picked);
}

void NewTaskWidget::setEdit(bool edit) {
    // Has to change before the stack switches: hiding the field takes its focus, and eventFilter()
    // would otherwise submit a second time.
    isEdit_ = edit;
    // Cleared in both directions, so text never carries over from one input to the next.
    field_->clear();
    looks_->setCurrentWidget(edit ? input_ : button_);
    if (edit) field_->setFocus();
}

// Drops whatever was typed without creating a task.
void NewTaskWidget::onReset() { setEdit(false); }

void NewTaskWidget::submit(const QString& text) {
    // Empty text creates nothing but still closes the input.
    if (!text.isEmpty()) {
        auto task = std::make_shared<TaskEntity>(dueDate_.isValid() ? std::optional(dueDate_.toMSecsSinceEpoch()) : std::nullopt,
                                                 nowMillis(), text);
        task->status = statusNeedsAction;
        onNewTask_(task);
    }
    setEdit(false);
}

bool NewTaskWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Each opening sets the date afresh, so the date chosen for the previous task is not
        // reused.
        setDueDate(defaultToday ? QDateTime::currentDateTime() : QDateTime());
        setEdit(true);
        return true;
    }
    if (watched == chip_ && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        startDetached(pickDate());
        return true;
    }
    // The field hiding after Enter or a reset finds the edit ended and hands over nothing more.
    // The date dialog taking the focus ends nothing.
    if (watched == field_ && event->type() == QEvent::FocusOut && isEdit_ && !isPickDate_) submit(field_->text().trimmed());
    return false;
}

}  // namespace iw::calendar
