#pragma once
// The dialogs the to-do views open alike: the delete confirmation and a task's due-date dialog.
// UI thread; each answer is handed to a callback, which the caller guards against its own end.

#include "calendar/domain/task_entity.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace iw::calendar {

// The tips dialog "assistant_alert_title_hint" with the content of contentKey and the confirm
// label "to_do_delete"; only a true answer runs onConfirmed (false and a dismissal do nothing).
QCoro::Task<> confirmDelete(QWidget* window, QString contentKey, std::function<void()> onConfirmed);

// The due-date dialog of a task's menu: from the task's due date with Clear offered, or from now;
// a picked date and a clear (none) go to resetDate.
QCoro::Task<> pickTaskDate(QWidget* window, TaskPtr task, std::function<void(std::optional<QDateTime>)> resetDate);

}  // namespace iw::calendar
