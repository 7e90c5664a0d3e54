#pragma once
// fileClient: the knowledge sync's own HTTP client for handwriting transfers, the syncs' file
// client (sync_base/transfer/file_client.h) whose request log writes into the "knowledge"
// module's log. UI thread.

#include "http_client/http_client.h"

namespace iw::knowledge_base {

http::HttpClient& fileClient();

}  // namespace iw::knowledge_base
