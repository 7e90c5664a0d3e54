/*
 * Passes a message to the shared log at debug level under the "knowledge" tag, with the source
 * location it was given.
 */
#include "knowledge_base/core/utils/log.h"

namespace iw::knowledge_base {

LogLine logd(LogMessage message, std::source_location where) {
    return ALog(std::move(message), ALogMode::debug, QStringLiteral("knowledge"), where);
}

}  // namespace iw::knowledge_base
