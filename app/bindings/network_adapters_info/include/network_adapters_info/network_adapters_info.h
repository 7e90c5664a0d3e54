#pragma once
// The computer's IPv4 adapters through the host's adapter plugin: one request on the message
// channel "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc", its reply checked and
// turned into records. UI thread; the reply arrives on the same thread's event loop.

#include "network_adapters_info/adapter_info_entity.h"

#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace iw::network_adapters_info {

// The caller of the plugin's channel. Failures throw channels::PlatformChannelError:
// "channel-error" when nothing answers, the plugin's code, message and details for an error
// reply (a list of more than one element), "null-error" when the reply holds no list.
class IGetAdaptersInfo {
public:
    static constexpr const char* kChannelName = "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc";

    // The plugin's list of adapter maps; an element that is no map stays none.
    QCoro::Task<std::vector<std::optional<QVariantMap>>> getAdaptersInfoFunc() const;
};

class NetworkAdaptersInfo {
public:
    // The plugin's adapters in its order; none when the registry finds no decoder. The
    // channel's errors pass unchanged; an element that is no map throws json::JsonTypeError.
    static QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> getAdaptersInfo();
};

}  // namespace iw::network_adapters_info
