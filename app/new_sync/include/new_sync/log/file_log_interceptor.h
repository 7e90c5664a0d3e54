#pragma once
// The request logger of the file client: for each request its address, method, answer type,
// limits, extra map and headers; for each answer its address and text; for each error its
// address, text and answer. Every line goes to the sink on its own (aLogSink() in the program),
// so ALog masks the "channel" and token headers and signed addresses before they are written.
// Passes everything on unchanged.

#include "http_client/interceptor.h"
#include "lib_base/alog.h"

namespace iw::file_sync {

http::Interceptor FileLogInterceptor(LogLineSink sink);

}  // namespace iw::file_sync
