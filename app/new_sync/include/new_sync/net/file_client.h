#pragma once
// fileClient: the file sync's own HTTP client for raw transfers (downloads, object-store
// uploads, the end of a sync after sign-out). No base address (callers pass absolute
// addresses), 120 s limits on iw::clock(), no default content type, the shared client's proxy
// decision, and FileLogInterceptor writing through ALog as its only interceptor. None of the
// shared client's interceptors run here, so no token is added to its requests.
// Made at first use; lives until the application object ends. UI thread.

#include "http_client/http_client.h"

namespace iw::file_sync {

http::HttpClient& fileClient();

}  // namespace iw::file_sync
