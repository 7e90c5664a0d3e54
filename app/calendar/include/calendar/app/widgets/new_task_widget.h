#pragma once
// NewTaskWidget: the head of a view's open tasks: the "to_do_new_task" button, which turns into
// an input row with the due-date control at its end. Enter hands over a new open task of the text as typed (blanks too), the focus
// leaving one of the text trimmed, with the chosen due date; an empty text hands over nothing.
// Then the button returns. The view keeps one for its life and resets it (the typed text dropped)
// when the shown list changes or a task row starts editing. UI thread.

#include "calendar/domain/task_entity.h"

#include <QDateTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedLayout;

namespace iw::calendar {

class NewTaskWidget final : public QWidget {
    Q_OBJECT
public:
    explicit NewTaskWidget(std::function<void(TaskPtr)> onNewTask, QWidget* parent = nullptr);

    // Back to the button; the chosen due date stays.
    void onReset();
    bool isEditing() const { return isEdit_; }
    QWidget* button() const { return button_; }
    QLineEdit* field() const { return field_; }
    QLabel* dateChip() const { return chip_; }
    const QDateTime& dueDate() const { return dueDate_; }

    bool defaultToday = false;  // the planned list: a new task is due today

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEdit(bool edit);
    void submit(const QString& text);
    void setDueDate(QDateTime due);
    // The due-date dialog of the chip: a picked date or a clear changes the next task's due date.
    QCoro::Task<> pickDate();

    std::function<void(TaskPtr)> onNewTask_;
    bool isEdit_ = false;
    bool isPickDate_ = false;
    QDateTime dueDate_;
    QStackedLayout* looks_;
    QWidget* button_;
    QWidget* input_;
    QLineEdit* field_;
    QLabel* chip_;
};

}  // namespace iw::calendar
