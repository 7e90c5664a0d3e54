#pragma once
// The application's build number and the two headers that identify a desktop client to the
// file-sync services.

#include "http_client/http_request.h"

#include <QString>

namespace iw {

class AppMeta {
public:
    // Stores the build number; called once during start-up.
    static void init(const QString& buildNumber);
    static QString buildNumber();

    // Adds "fVersion" = build number (only when it is not empty) and "platform" = "WINDOWS".
    static void applyFileSyncHeaders(http::HttpHeaders& headers);
};

}  // namespace iw
