#pragma once
// The request interceptor of the shared HTTP client, added first at start-up.
//
// - Request: "version" 202407; the stored access token as "x-access-token" (replacing one the
//   caller passed), but only for a request to the token's own origin (scheme, host and port of
//   "lastLoginUrl", else of the client's base address), so a token never travels to another
//   cloud; "equipmentNo" WINDOWS_<client id>, "fVersion" and "platform". Without a client id
//   the call ends with the error "error channel" and nothing is sent.
// - Answer: "S0016" in a JSON answer signs out, runs "backToHome" and ends the call with a
//   cancel error "S0016" (the answer attached), so callers show nothing while the window goes home.
// - Error: a 401 prints "401 Error <address>" to the console and, when the request carried
//   the stored token, signs out and runs "backToHome"; the error goes on to the caller.
//
// AuthService and LinkDeviceStorage are taken from the dependency registry at each call.

#include "http_client/interceptor.h"
#include "lib_base/console.h"

namespace iw::assistant {

http::Interceptor getInterceptor(ConsolePrinter console = printToStdout);

}  // namespace iw::assistant
