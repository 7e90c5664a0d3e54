#pragma once
// TaskItemWidget: the row of one task. Normal look: the status circle, the title (struck through
// and faded when completed), the due label and the link icon; selected and hovered backgrounds.
// A click on the text with Ctrl alone selects; any other click opens the edit look: a field with
// the title and the due-date chip. Enter, or the focus leaving while no date dialog is open, ends
// the edit and hands the edited clone over when the title or the due time changed. UI thread.

#include "calendar/domain/task_entity.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QStackedLayout;

namespace iw::calendar {

class TaskItemWidget final : public QWidget {
    Q_OBJECT
public:
    using TaskAction = std::function<void(TaskPtr task)>;  // task may be null for onTaskClick

    TaskItemWidget(TaskPtr task, TaskAction onStatusChange, TaskAction onTaskClick, TaskAction onTaskUpdate, TaskAction onLinkClick,
                   std::function<void(bool)> onEditChange, QWidget* parent = nullptr);

    const TaskPtr& task() const { return task_; }
    QLineEdit* editField() const { return field_; }
    QWidget* statusIcon() const { return status_; }
    QWidget* textArea() const { return textArea_; }
    QWidget* dateChip() const { return chip_; }

    // Ends the edit with the text (Enter does this with the field's text).
    void updateTaskTitleTime(const QString& text);
    // The edited due date becomes the task's due time (none when it has none), outside an edit.
    void resetDueTime();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLook();
    void fillNormal();
    void setHover(bool hover);
    // The due-date dialog of the chip: a picked date or a clear changes the edited due date.
    QCoro::Task<> pickDate();

    TaskPtr task_;
    TaskAction onStatusChange_, onTaskClick_, onTaskUpdate_, onLinkClick_;
    std::function<void(bool)> onEditChange_;
    bool isHover_ = false;
    std::optional<QString> inputText_;
    QStackedLayout* looks_;
    QWidget* normal_;
    QWidget* status_;
    QWidget* textArea_;
    QWidget* edit_;
    QLineEdit* field_;
    QWidget* chip_;
};

}  // namespace iw::calendar
