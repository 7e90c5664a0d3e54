#pragma once
// The file clients of the syncs: HTTP clients for raw transfers (downloads, object-store and
// private-cloud uploads), one per owning sync and process. No base address (callers pass absolute
// addresses), 120 s limits on iw::clock(), no default content type, the shared client's proxy
// decision, and FileLogInterceptor over the owner's sink as the only interceptor: none of the
// shared client's interceptors run, so no token is added to their requests. Each is made at its
// owner's first call and lives until the application object ends. UI thread.

#include "http_client/http_client.h"
#include "lib_base/alog.h"

#include <QString>

namespace iw::sync_base {

// The owner's client ("file_sync", "knowledge"); the sink is asked for at the first call only.
http::HttpClient& fileClientOf(const QString& owner, const std::function<LogLineSink()>& sink);

}  // namespace iw::sync_base
