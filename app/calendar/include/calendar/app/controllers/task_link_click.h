#pragma once
// A click on a task's link icon, as both task views answer it: the loading indicator with its
// 20 s time-out while the link opens, the failure's text in the error toast.

#include "calendar/domain/open_link_usecase.h"
#include "calendar/domain/task_entity.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::calendar {

QCoro::Task<> openTaskLink(std::shared_ptr<OpenLinkUseCase> openLink, TaskPtr task);

}  // namespace iw::calendar
