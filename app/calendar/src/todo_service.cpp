/*
 * Starts a task sync detached, so startTodoSync completes without waiting for its result.
 */
#include "calendar/todo_service.h"

#include "calendar/app/controllers/todo_controller.h"
#include "lib_base/guarded_context.h"

namespace iw::calendar {

QCoro::Task<> ToDoService::startTodoSync() {
    startDetached(TodoController::get()->syncTaskData(true));
    co_return;
}

}  // namespace iw::calendar
