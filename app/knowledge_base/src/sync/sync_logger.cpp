/*
 * Logs "[tag] message" as one line: tag "sync" with "done" gives "[sync] done".
 */
#include "knowledge_base/sync/sync_logger.h"

#include "knowledge_base/core/utils/log.h"

namespace iw::knowledge_base {

void SyncLogger::log(const QString& tag, const QString& message) {
    logd(QStringLiteral("[") + tag + QStringLiteral("] ") + message);
}

}  // namespace iw::knowledge_base
