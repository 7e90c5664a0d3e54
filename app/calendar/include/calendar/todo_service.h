#pragma once
// The to-do sync service of the named-callback registry. The to-do sync is not built yet: a
// forced sync has nothing to send.

#include "lib_base/file_open_services.h"

namespace iw::calendar {

class ToDoService final : public ISyncTodoService {
public:
    QCoro::Task<> startTodoSync() override { co_return; }
};

}  // namespace iw::calendar
