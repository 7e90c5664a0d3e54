#pragma once
// The sign-in sequence both sign-in pages run; they differ only in their first requests (the
// random code and the password sign-in, or the code sign-in):
// 1. the first requests; on a public server a region code of the answer ("E0114", "E0116")
//    switches the server (F::toggleUrl) and they run once more there; either way the shared
//    client's base becomes F::publicBaseUrl() afterwards;
// 2. a refused answer, or one without a token: a refusal carrying its code and message;
// 3. the binding status with the new token, stored as the bind value; not bound: unbind;
// 4. the user query with the new token; no user or no "userId": fails with "userinfo error";
// 5. on a public server a user without a file server: unSelectServer; else success.
// Nothing but the bind value is stored here. UI thread only.

#include "assistant/generated/json/base_http_response.h"
#include "assistant/ui/page/login/login_end_data.h"
#include "http_client/cancel_token.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant {

using SignInAnswer = BaseHttpResponse<LoginResultEntity>;
using FirstRequests = std::function<QCoro::Task<SignInAnswer>()>;

QCoro::Task<BaseHttpResponse<LoginEndData>> signInSequence(FirstRequests first, bool isPrivate, http::CancelToken cancel);

}  // namespace iw::assistant
