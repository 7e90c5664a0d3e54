/*
 * Opens a task's link through the given use case behind a loading notice, which is dismissed
 * before a failure's message goes up as a toast.
 */
#include "calendar/app/controllers/task_link_click.h"

#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "plugin_note/common/utils/easy_loading_ext.h"

namespace iw::calendar {

QCoro::Task<> openTaskLink(std::shared_ptr<OpenLinkUseCase> openLink, TaskPtr task) {
    note::EasyLoadingExt::showTimeOut([] { ui::toast_util::showError(iw::tr(QStringLiteral("to_do_the_link_target_no_exist"))); },
                                      iw::tr(QStringLiteral("to_do_loading")));
    // A task without links hands on an empty string, so the use case settles that outcome too.
    QCoro::Task<Either<bool>> opening = openLink->call(OpenLinkParams{task->links.value_or(QString())});
    const Either<bool> opened = co_await std::move(opening);
    note::EasyLoadingExt::dismiss();
    if (opened.isFailure()) ui::toast_util::showError(opened.failureRef().message);
}

}  // namespace iw::calendar
