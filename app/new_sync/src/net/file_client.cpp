/*
 * Asks sync_base for the HTTP client named "file_sync", with aLogSink for logging.
 */
#include "new_sync/net/file_client.h"

#include "sync_base/transfer/file_client.h"

namespace iw::file_sync {

http::HttpClient& fileClient() {
    return sync_base::fileClientOf(QStringLiteral("file_sync"), [] { return aLogSink(); });
}

}  // namespace iw::file_sync
