#pragma once
// Sends the object-storage client's log lines to the given sink (ALog at debug level).

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class ObjectStorageLog final : public IObjectStorageLog {
public:
    void routeLogTo(LogLineSink sink) override;
};

}  // namespace iw::shell
