#pragma once
// The interceptor that writes every request, response and error of the HTTP client to a line
// sink (ALog at start-up), one sink call per line, so each line is masked and stamped on its own.
// Byte and stream bodies are logged by size only.

#include "http_client/interceptor.h"
#include "lib_base/alog.h"

#include <QString>

#include <chrono>

namespace iw {

http::Interceptor httpExchangeLogger(LogLineSink sink);

// A request body for a log line: JSON as compact text; bytes, streams and form data by size
// only, since their content may be anything, secrets included.
QString requestBodyText(const http::RequestBody& body);

// A duration as hours:minutes:seconds.microseconds, "0:02:00.000000" for 120 s.
QString exchangeLogDuration(std::chrono::milliseconds duration);

}  // namespace iw
