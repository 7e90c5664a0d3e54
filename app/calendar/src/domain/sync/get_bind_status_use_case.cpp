/*
 * Asks the cloud for the bind status of the device and returns it as an Either. A thrown error
 * becomes a failure, and an HTTP error other than 401 is also shown as a toast.
 */
#include "calendar/domain/sync/get_bind_status_use_case.h"

#include "lib_base/net_error_helper.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

namespace iw::calendar {
namespace {

// The toast of a failed check: shown unless the cloud answered 401 (the sign-out says enough).
std::optional<QString> toastFor(const std::exception_ptr& error) {
    // Rethrowing is the way to branch on the type of a stored exception.
    try {
        std::rethrow_exception(error);
    } catch (const http::HttpError& httpError) {
        // An HttpError without a response passes this test and still gets a toast.
        if (httpError.response() && httpError.response()->statusCode == 401) return std::nullopt;
        return tr(QStringLiteral("tandro_home_tab_title_todo")) + QLatin1Char(' ') + tr(QStringLiteral("file_explorer_sync_sync_failed")) +
               QStringLiteral(". ") + NetErrorHelper::getNetErrorMessage(httpError);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

GetBindStatusUseCase::GetBindStatusUseCase(std::shared_ptr<NetRepository> netRepository, ShowError showError)
    : netRepository_(std::move(netRepository)), showError_(std::move(showError)) {
    // Callers may supply their own display function; an empty one is replaced here, so the later
    // call needs no check.
    if (!showError_) showError_ = [](const QString& text) { ui::toast_util::showError(text); };
}

QCoro::Task<Either<DeviceBindStatus>> GetBindStatusUseCase::call() {
    std::exception_ptr failure;
    // Both members are copied into the coroutine, so that nothing is read from this object after
    // the suspension.
    const std::shared_ptr<NetRepository> repository = netRepository_;
    const ShowError showError = showError_;
    try {
        QCoro::Task<DeviceBindStatus> asking = repository->getBindStatus();
        co_return Either<DeviceBindStatus>::value(co_await std::move(asking));
    } catch (...) {
        failure = std::current_exception();
    }
    // The stored exception serves twice: for the toast, and for the failure text below.
    if (const std::optional<QString> toast = toastFor(failure)) showError(*toast);
    co_return Either<DeviceBindStatus>::failure(failureOf(QStringLiteral("GetBindStatusUseCase error:"), failure));
}

}  // namespace iw::calendar
