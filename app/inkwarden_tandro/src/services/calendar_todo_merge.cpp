/*
 * Passes the home controller's to-do merges on to the to-do package and removes that package's
 * all-tasks controller.
 */
#include "services/calendar_todo_merge.h"

#include "calendar/app/controllers/todo_all_controller.h"
#include "util/unlogin_data_util.h"

namespace iw::shell {

QCoro::Task<> CalendarTodoMerge::runMergeOffer() { return MergeDataUtil::showMergeDialog(); }

QCoro::Task<> CalendarTodoMerge::showMergeToDefaultDialog(QString userId) {
    // The shared pointer lives in the coroutine's frame, so the controller stays alive until the
    // dialog ends, even if removeController runs meanwhile.
    const std::shared_ptr<calendar::TodoAllController> controller = calendar::TodoAllController::get();
    QCoro::Task<> moving = controller->showMergeToDefaultDialog(std::move(userId));
    co_await std::move(moving);
}

void CalendarTodoMerge::removeController() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<calendar::TodoAllController>()) registry.remove<calendar::TodoAllController>({}, RemoveMode::force);
}

}  // namespace iw::shell
