/*
 * Wraps two dialogs as coroutines that wait for the user and then pass the result to a callback.
 * Parameters are taken by value because they must outlive the call.
 */
#include "calendar/app/views/task_view_dialogs.h"

#include "calendar/app/widgets/tips_dialog.h"
#include "calendar/app/widgets/todo_date_picker_dialog.h"
#include "lib_base/translation.h"

namespace iw::calendar {

QCoro::Task<> confirmDelete(QWidget* window, QString contentKey, std::function<void()> onConfirmed) {
    QCoro::Task<std::optional<bool>> asking = TipsDialog::ask(window, iw::tr(QStringLiteral("assistant_alert_title_hint")), iw::tr(contentKey),
                                                              iw::tr(QStringLiteral("to_do_delete")));
    const std::optional<bool> answer = co_await std::move(asking);
    // An empty answer is not equal to true, so only an explicit yes runs the callback.
    if (answer == true) onConfirmed();
}

QCoro::Task<> pickTaskDate(QWidget* window, TaskPtr task, std::function<void(std::optional<QDateTime>)> resetDate) {
    const QDateTime due = task->dueTimeOrZero() > 0 ? QDateTime::fromMSecsSinceEpoch(task->dueTimeOrZero()) : QDateTime();
    // Clearing the date reports nullopt through this callback, whereas a dialog that ends without
    // a date leaves the task unchanged.
    QCoro::Task<std::optional<QDateTime>> asking = TodoDatePickerDialog::askForDue(window, due, [resetDate] { resetDate(std::nullopt); });
    const std::optional<QDateTime> picked = co_await std::move(asking);
    if (picked) resetDate(*picked);
}

}  // namespace iw::calendar
