#pragma once
// The one HTTP client through which the application reaches its cloud. It is made at first use
// with the base options and the per-request proxy decision; afterwards only its base address
// changes (sign-in and server selection).

#include "http_client/http_client.h"

#include <QString>

#include <functional>

namespace iw {

class HttpManager {
public:
    // The process-wide instance, made at first use. Lives until the application object ends.
    static HttpManager& _getInstance();

    // Where the base address comes from when the client is made (the flavour's base URL).
    // Must be set before the first _getInstance; without it the base address starts empty.
    static void setInitialBaseUrlSource(std::function<QString()> source);

    http::HttpClient& client() { return client_; }
    void setBaseUrl(const QString& baseUrl) { client_.options().baseUrl = baseUrl; }

private:
    HttpManager();
    void _init();

    http::HttpClient client_;
};

}  // namespace iw
