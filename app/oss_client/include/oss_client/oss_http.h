#pragma once
// The HTTP side of the object store: a fresh client per request with three 60-second limits,
// answers as plain text, and a logger of the answers only (status, headers, body) through the
// client's log sink. Request headers, which carry the signature, are never logged.

#include "http_client/http_client.h"
#include "oss_client/oss_config.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace iw::oss {

class OssHttp {
public:
    static constexpr std::chrono::seconds connectTimeout{60};
    static constexpr std::chrono::seconds sendTimeout{60};
    static constexpr std::chrono::seconds receiveTimeout{60};

    static std::unique_ptr<http::HttpClient> createClient();

    // The address of a request: the bucket's origin "https://" + bucket + "." + endpoint,
    // "/" + the object key (given decoded, percent-encoded here once) and "?" + the
    // sub-resource when there is one.
    static QString requestAddress(const OssConfig& config, const QString& objectKey, const QString& subResource = {});

    // Test seam: maps the bucket's origin to the address requests really go to (a loopback
    // store). The Host header still names the bucket. An empty function restores the origin.
    static void setOriginMapForTests(std::function<QString(const QString& origin)> map);
};

}  // namespace iw::oss
