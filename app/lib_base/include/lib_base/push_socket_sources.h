#pragma once
// Where the push socket client gets what it does not own: the signed-in token, the
// installation's client id, the server addresses and the push configuration. Each is asked
// when a socket is built, so changes (sign-in, server switch) apply to the next socket.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace iw {

// One public API address and the push host that serves it (an origin without a path).
struct PushHost {
    QString apiBaseUrl;
    QString pushHost;
};

struct PushSocketSources {
    std::function<QString()> token;                          // "" when signed out
    std::function<QString()> clientId;                       // never changes for an installation
    std::function<QString()> baseUrl;                        // the current API base address
    std::function<bool()> isPrivate;                         // a private cloud is in use
    std::function<std::optional<QString>()> privateCloudUrl; // the stored "privateCloudUrl"
    std::function<std::vector<PushHost>()> pushHosts;        // compared in this order
    std::function<QByteArray()> signingKey;                  // shared with the server; never logged
};

}  // namespace iw
