#pragma once
// What the library says about its own fatal errors: one line on standard error per fatal
// error, with the stack trace once init_app has switched traces on.

#include <string_view>

namespace text_codec::bridge {

// init_app's switch: traces on, unless TEXT_CODEC_BACKTRACE says "0". The variable is read
// here once; the environment is never written.
void switchOnDefaultDiagnostics();
bool tracesSwitchedOn();

// The fatal-error hook: "text_codec fatal error: <message>", and the trace when switched on.
void reportFatal(std::string_view message);

}  // namespace text_codec::bridge
