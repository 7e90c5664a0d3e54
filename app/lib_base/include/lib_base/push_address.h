#pragma once
// The push socket's host for the current API address.

#include "core/iw_error.h"
#include "lib_base/push_socket_sources.h"

#include <QString>

namespace iw {

// No push host is known for the API address, or a private cloud has no "privateCloudUrl".
class PushAddressError : public IwError {
public:
    using IwError::IwError;
};

// The first push host whose API address equals the base URL exactly; else, for a private cloud,
// the stored "privateCloudUrl". Throws PushAddressError: "unknown baseUrl", or
// "missing value: privateCloudUrl".
QString _getSocketUrl(const PushSocketSources& sources);

}  // namespace iw
