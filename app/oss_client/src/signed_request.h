#pragma once
// A request of the store with its header table: the request's own headers first, then "Date",
// "Host" (the bucket's host, whatever address the request goes to) and an empty
// "x-oss-security-token", then the "Authorization" signature over them.

#include "http_client/http_client.h"
#include "oss_client/oss_config.h"

namespace iw::oss {

http::HttpRequest signedRequest(const http::HttpClient& client, const QString& method, const OssConfig& config,
                                const OssCredentials& credentials, const QString& objectKey, const QString& subResource,
                                http::HttpHeaders headers);

}  // namespace iw::oss
