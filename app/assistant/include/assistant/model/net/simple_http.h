#pragma once
// simpleHttp: runs one API call under the loading indicator and reports its outcome.
// - success true: onSuccess gets the data (which may be unset).
// - success false: "response body Error <envelope>" on the console, the NetException's text
//   as an error toast, onError with the NetException; and for "E0018" or "E0109" while signed
//   in, sign-out and "backToHome".
// - a failure of the call (or of onSuccess): "BaseHttpFuture Http Error <error>" on the
//   console, the NetErrorHelper text of an HttpError (or the error's own text) as an error
//   toast, onError with the error.
// It never fails itself. UI thread.

#include "assistant/generated/json/base_http_response.h"
#include "lib_base/console.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace iw::assistant {

struct SimpleHttpOptions {
    std::optional<QString> loading{};  // the indicator's text; "document_loading" when none
    std::function<void(const std::exception& error)> onError{};
    ConsolePrinter console = printToStdout;
};

namespace simple_http_detail {
struct Refusal {
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    QString envelopeText;
};
void showLoading(const SimpleHttpOptions& options);
void hideLoading();
void reportRefusal(const Refusal& refusal, const SimpleHttpOptions& options);
void reportFailure(const std::exception_ptr& failure, const SimpleHttpOptions& options);
}  // namespace simple_http_detail

template <class T>
QCoro::Task<> simpleHttp(std::function<QCoro::Task<BaseHttpResponse<T>>()> request,
                         std::function<void(const std::optional<T>& data)> onSuccess, SimpleHttpOptions options = {}) {
    using namespace simple_http_detail;
    showLoading(options);
    std::exception_ptr failure;
    std::optional<Refusal> refusal;
    try {
        const BaseHttpResponse<T> answer = co_await request();
        hideLoading();
        if (answer.success == true) onSuccess(answer.data);
        else refusal = Refusal{answer.errorCode, answer.errorMsg, answer.text()};
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        hideLoading();
        reportFailure(failure, options);
    } else if (refusal) {
        reportRefusal(*refusal, options);
    }
}

}  // namespace iw::assistant
