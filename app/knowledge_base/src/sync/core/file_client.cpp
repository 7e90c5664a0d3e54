/*
 * Hands out the HTTP client for knowledge sync file transfers, requested under "knowledge" with
 * its log lines sent to logd.
 */
#include "knowledge_base/sync/core/file_client.h"

#include "knowledge_base/core/utils/log.h"

#include "sync_base/transfer/file_client.h"

namespace iw::knowledge_base {

http::HttpClient& fileClient() {
    return sync_base::fileClientOf(QStringLiteral("knowledge"), [] {
        return LogLineSink([](const QString& line, std::source_location where) { logd(line, where); });
    });
}

}  // namespace iw::knowledge_base
