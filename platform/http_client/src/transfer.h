#pragma once
// One request on the wire: builds the QNetworkRequest, watches the three time limits on
// iw::clock() and the cancel token, and turns the reply into a response or an HttpError.
// Any HTTP status is a response here; the client decides which statuses are errors.

#include "http_client/http_request.h"
#include "http_client/http_response.h"

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace iw::http {

// A 2xx status: the request did what was asked.
inline bool isSuccess(int status) { return status >= 200 && status <= 299; }

QCoro::Task<HttpResponse> transfer(QNetworkAccessManager& network, HttpRequest request);

}  // namespace iw::http
