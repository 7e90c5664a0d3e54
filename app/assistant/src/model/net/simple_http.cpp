/*
 * Turns the outcome of an HTTP call into user feedback: the loading overlay, an error toast and
 * the caller's onError callback. Refusals arrive with an error code and message, while failures
 * arrive as an exception_ptr that is sorted by type. Both paths log to options.console first, then
 * show the toast, then call onError if one is set.
 */
#include "assistant/model/net/simple_http.h"

#include "lib_base/net_error_helper.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/service/service_helper.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/toast_util.h"

namespace iw::assistant::simple_http_detail {

void showLoading(const SimpleHttpOptions& options) { ui::toast_util::showLoading(options.loading); }

void hideLoading() { ui::LoadingIndicator::instance().dismiss(); }

void reportRefusal(const Refusal& refusal, const SimpleHttpOptions& options) {
    options.console(QStringLiteral("response body Error ") + refusal.envelopeText);
    const NetException exception(refusal.errorCode, refusal.errorMsg);
    ui::toast_util::showError(exception.getMessage());
    if (options.onError) options.onError(exception);
    // These two codes also end the session, after onError has run and only while a user is still
    // signed in.
    const bool accountGone = refusal.errorCode == QLatin1String("E0018") || refusal.errorCode == QLatin1String("E0109");
    if (accountGone && service_helper::isLogin()) service_helper::logoutAndGoHome();
}

void reportFailure(const std::exception_ptr& failure, const SimpleHttpOptions& options) {
    options.console(QStringLiteral("BaseHttpFuture Http Error ") + errorText(failure));
    try {
        // Rethrowing is how the stored exception's type is recovered; HttpError must be caught
        // before the more general std::exception.
        std::rethrow_exception(failure);
    } catch (const http::HttpError& error) {
        // A cancelled call (also the server's sign-out) has no text and shows nothing.
        const QString text = NetErrorHelper::getNetErrorMessage(error);
        if (!text.isEmpty()) ui::toast_util::showError(text);
        if (options.onError) options.onError(error);
    } catch (const std::exception& error) {
        ui::toast_util::showError(QString::fromUtf8(error.what()));
        if (options.onError) options.onError(error);
    } catch (...) {
        ui::toast_util::showError(errorText(failure));
        if (options.onError) options.onError(std::runtime_error(errorText(failure).toStdString()));
    }
}

}  // namespace iw::assistant::simple_http_detail
