#pragma once
// fileClient: the file sync's own HTTP client for raw transfers (downloads, object-store
// uploads, the end of a sync after sign-out): the syncs' file client (sync_base/transfer/
// file_client.h) whose request log writes through ALog. UI thread.

#include "http_client/http_client.h"

namespace iw::file_sync {

http::HttpClient& fileClient();

}  // namespace iw::file_sync
