#pragma once
// Interceptors see every call in the order they were added. Each stage may pass its value on
// (changed or not), or end the call with a response or an error. Stages are coroutines, so an
// interceptor may wait (for a fresh token, say) before it decides.
//
// - request stage: next(request) goes on to the following interceptor and then the network;
//   resolve/reject end the call at once.
// - response stage (2xx answers): next(response) goes on; resolve/reject end the call.
// - error stage (transport errors and non-2xx answers): next(error) goes on and finally reaches
//   the caller; resolve(response) turns the call into a success; reject(error) ends it.

#include "http_client/http_error.h"
#include "http_client/http_request.h"
#include "http_client/http_response.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>
#include <variant>

namespace iw::http {

template <class T>
class Step {
public:
    struct Resolved {
        HttpResponse response;
    };
    struct Rejected {
        HttpError error;
    };

    static Step next(T value) { return Step(std::move(value)); }
    static Step resolve(HttpResponse response) { return Step(Resolved{std::move(response)}); }
    static Step reject(HttpError error) { return Step(Rejected{std::move(error)}); }

    std::variant<T, Resolved, Rejected> outcome;

private:
    template <class V>
    explicit Step(V value) : outcome(std::move(value)) {}
};

using RequestStep = Step<HttpRequest>;
using ResponseStep = Step<HttpResponse>;
using ErrorStep = Step<HttpError>;

// Any stage may be left empty: it then passes its value on.
struct Interceptor {
    std::function<QCoro::Task<RequestStep>(HttpRequest)> onRequest;
    std::function<QCoro::Task<ResponseStep>(HttpResponse)> onResponse;
    std::function<QCoro::Task<ErrorStep>(HttpError)> onError;
};

}  // namespace iw::http
