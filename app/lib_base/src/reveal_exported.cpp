#include "lib_base/reveal_exported.h"

#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

namespace iw {

QCoro::Task<> revealExportedFile(QString path) {
    try {
        CallbackResult result = FileOpenServiceFactory::instance().callFunc(QStringLiteral("openFilePath"), QVariant(path));
        QCoro::Task<QVariant> outcome = result.outcome();
        co_await std::move(outcome);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("export open path error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        ui::toast_util::showError(iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QStringLiteral("assistant_buttons_open"))}));
    }
}

}  // namespace iw
