#pragma once
// The network adapter plugin, registered as "NetworkAdaptersInfoPluginCApi". It answers:
// - the message channel "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc" (any
//   message) with the bound IGetAdaptersInfo's list: [[{"ip", "mask", "name", "broadcast"},
//   ...]] on success, [code, message, details] for an error value, [exception text, "Error",
//   null] for an exception; a reply longer than one element is an error to the application;
// - the method channel "network_adapters_info": "getPlatformVersion" with the platform text,
//   every other method not implemented.
// UI thread only.

#include "netcards_plugin/adapter_walk.h"
#include "plugin_registrar/plugin_registrar.h"

#include <QVariantList>

#include <functional>
#include <variant>

namespace iw::plugins {

inline constexpr const char* kAdaptersInfoChannel = "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc";
inline constexpr const char* kAdaptersPlatformChannel = "network_adapters_info";

struct AdaptersError {
    QString code;
    QString message;
    QVariant details;
};

using AdaptersReply = std::variant<QVariantList, AdaptersError>;

// The host interface behind the message channel.
class IGetAdaptersInfo {
public:
    virtual ~IGetAdaptersInfo() = default;
    virtual AdaptersReply getAdaptersInfoFunc() = 0;
};

// The adapter maps of the entries.
QVariantList adapterMaps(const std::vector<AdapterEntry>& entries);

// The three-element error reply.
QVariantList WrapErrorReply(const QString& code, const QString& message, const QVariant& details);

// Binds the implementation to the message channel; none removes the handler.
void SetUpAdaptersChannel(IGetAdaptersInfo* implementation);

class NetworkAdaptersInfoPlugin final : public Plugin, public IGetAdaptersInfo {
public:
    // The entries' source (by default the system's adapters).
    explicit NetworkAdaptersInfoPlugin(std::function<std::vector<AdapterEntry>()> source = &systemAdapters);
    ~NetworkAdaptersInfoPlugin() override;
    AdaptersReply getAdaptersInfoFunc() override;

private:
    std::function<std::vector<AdapterEntry>()> source_;
};

void NetworkAdaptersInfoPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar);

}  // namespace iw::plugins
