/*
 * Fetches the servers to choose from, remembers the chosen one and sends it to be stored, then
 * either asks for the page to close or completes a pending sign-in. Both coroutines keep the
 * object alive with shared_from_this, so a shared_ptr must already own it when they start. onClose
 * cancels the requests and sets closed_, which is tested before the list is changed or a success
 * is acted on.
 */
#include "assistant/ui/page/select_server/select_server_logic.h"

#include "assistant/common/constants.h"
#include "lib_base/net_error_helper.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/service/service_helper.h"
#include "lib_base/alog.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"
#include "lib_base/ui/toast_util.h"

namespace iw::assistant {

SelectServerLogic::SelectServerLogic(QVariant arguments) : arguments_(std::move(arguments)) {}

// Choosing the same server again does nothing, so the signal means a real change. A missing
// address becomes an empty string, which updateServer treats as no choice.
void SelectServerLogic::select(const FileServerResultFileServerList& item) {
    const QString chosen = item.fileServer.value_or(QString());
    if (chosen == selected_) return;
    selected_ = chosen;
    emit selectedServerChanged();
}

void SelectServerLogic::onReady() { startDetached(loadServers()); }

void SelectServerLogic::onClose() {
    // Set before cancelling, so that a coroutine resumed by the cancellation already finds the
    // page closed.
    closed_ = true;
    if (!cancel_.isCancelled()) cancel_.cancel();
}

// Null until loadServers has read the sign-in data from the arguments, and afterwards too when the
// page was opened without any.
std::optional<QString> SelectServerLogic::token() const { return loginEnd_ ? loginEnd_->token : std::nullopt; }

QCoro::Task<> SelectServerLogic::loadServers() {
    const std::shared_ptr<SelectServerLogic> self = shared_from_this();
    // Has to come before the request, which takes its token from loginEnd_.
    if (arguments_.canConvert<LoginEndData>()) loginEnd_ = arguments_.value<LoginEndData>();
    loading.setValue(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<FileServerResultEntity> asking =
            NetClient::_getInstance().client.serverList(F::domain(), getNewApiLocale(), token(), cancel_);
        const FileServerResultEntity answer = co_await std::move(asking);
        // A list is accepted whatever success says. Without a list, an answer marked true leaves
        // the servers as they were, while false or a missing value is turned into a failure.
        if (answer.fileServerList) {
            if (!closed_) {
                servers_ = *answer.fileServerList;
                emit serverListChanged();
            }
        } else if (answer.success != true) {
            throw NetException(answer.errorCode, answer.errorMsg);
        }
    } catch (...) {
        // Kept instead of handled here, so that success and failure both go on to the reset of
        // loading below.
        failure = std::current_exception();
    }
    if (failure && !closed_) _onFailed(failure);
    loading.setValue(false);
}

QCoro::Task<> SelectServerLogic::updateServer() {
    const std::shared_ptr<SelectServerLogic> self = shared_from_this();
    // Leaves before loading is switched on, so there is nothing to reset.
    if (selected_.isEmpty()) co_return;
    loading.setValue(true);
    std::exception_ptr failure;
    std::optional<BaseHttpResponse<UpdateServerResponse>> answer;
    try {
        QCoro::Task<BaseHttpResponse<UpdateServerResponse>> storing =
            NetClient::_getInstance().client.updateServer(selected_, token(), cancel_);
        answer = co_await std::move(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!closed_) loading.setValue(false);
        _onFailed(failure);
        co_return;
    }
    if (closed_) co_return;
    if (answer->success == true) {
        _onSuccess();
        co_return;
    }
    loading.setValue(false);
    // A refusal arrives as a normal answer; wrapped as an exception, it takes the same path as a
    // thrown failure.
    _onFailed(std::make_exception_ptr(NetException(answer->errorCode, answer->errorMsg)));
}

// Rethrows the stored exception to sort it by type, so failure must not be null. An HttpError is
// logged with its own text but shown through NetErrorHelper, a NetException uses one text for
// both, and another std::exception is only logged because shown stays empty.
void SelectServerLogic::_onFailed(const std::exception_ptr& failure) {
    QString logged;
    QString shown;
    try {
        std::rethrow_exception(failure);
    } catch (const http::HttpError& error) {
        logged = error.text();
        shown = NetErrorHelper::getNetErrorMessage(error);
    } catch (const NetException& error) {
        logged = shown = error.text();
    } catch (const std::exception& error) {
        logged = QString::fromUtf8(error.what());
    }
    ALog(QStringLiteral("error: ") + logged, ALogMode::error);
    // A cancellation's text is empty: nothing to tell the user.
    if (!shown.isEmpty()) ui::toast_util::showError(shown);
}

void SelectServerLogic::_onSuccess() {
    // With a user already signed in, changing the server needs no more than closing the page; the
    // rest completes a sign-in that was waiting for the choice.
    if (service_helper::isLogin()) {
        emit closeRequested(true);
        return;
    }
    if (!loginEnd_ || !loginEnd_->user || !loginEnd_->token) return;
    // User and token are stored before the call to backToHome, so what it leads to finds the
    // sign-in in place.
    service_helper::setUserInfo(*loginEnd_->user);
    service_helper::setToken(*loginEnd_->token);
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
}

}  // namespace iw::assistant
