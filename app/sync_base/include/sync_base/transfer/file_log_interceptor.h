#pragma once
// The request logger of a sync's file client: for each request its address, method, answer type,
// limits, extra map and headers (never the body); for each answer its address and text, one line
// per line of it (not its status or headers); for each error its address, text and answer. Every
// line goes to the sink on its own (a sink over ALog in the program), so ALog masks the "channel"
// and token headers and signed addresses before they are written. Passes everything on unchanged.

#include "http_client/interceptor.h"
#include "lib_base/alog.h"

namespace iw::sync_base {

http::Interceptor FileLogInterceptor(LogLineSink sink);

}  // namespace iw::sync_base
