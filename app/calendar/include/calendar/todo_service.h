#pragma once
// The to-do sync service of the named-callback registry: startTodoSync asks the to-do main
// controller (made when the to-do tab was never built) for a forced sync and returns before
// the sync does its network work. Signed out it sends nothing.

#include "lib_base/file_open_services.h"

namespace iw::calendar {

class ToDoService final : public ISyncTodoService {
public:
    QCoro::Task<> startTodoSync() override;
};

}  // namespace iw::calendar
