/*
 * Opens an exported path and turns a standard exception into a log entry and an error toast. The
 * dialog starts this task detached, so no caller is waiting to handle a failure.
 */
#include "reveal_exported.h"

#include "file_explorer/file_browser.h"

#include "lib_base/alog.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

namespace iw::file_explorer {

QCoro::Task<> revealExported(QString path) {
    try {
        QCoro::Task<> opening = openFilePath(path);
        co_await std::move(opening);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("export open path error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QStringLiteral("assistant_buttons_open"))}));
    }
}

}  // namespace iw::file_explorer
