#pragma once
// Sets up the shared cloud clients at start-up: the HTTP base client's address, the cloud
// account client's interceptor and the request logger, and where the push socket client
// takes its token, ids, hosts and signing key.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class CloudClientsSetup final : public IHttpClientSetup {
public:
    void extend(LogLineSink logger) override;
};

}  // namespace iw::shell
