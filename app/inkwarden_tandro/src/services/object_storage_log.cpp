/*
 * Sets the sink on the client class itself, not on one client.
 */
#include "services/object_storage_log.h"

#include "oss_client/oss_client.h"

namespace iw::shell {

void ObjectStorageLog::routeLogTo(LogLineSink sink) { oss::OssClient::setLogSink(std::move(sink)); }

}  // namespace iw::shell
