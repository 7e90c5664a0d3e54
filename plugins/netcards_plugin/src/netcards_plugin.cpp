/*
 * Answers the two channels from handlers that are registered by channel name. A request for
 * adapters runs the bound implementation, which reads its source anew, and the result is shaped
 * into a reply list whose length tells success from failure. The message handler keeps a bare
 * pointer to the implementation, so the binding has to be removed before that object goes; the
 * plugin's destructor does this for itself.
 */
#include "netcards_plugin/netcards_plugin.h"

#include "method_channels/message_channel.h"
#include "method_channels/method_channel.h"
#include "os_version/os_version.h"

#include <QVariantMap>

#include <exception>

namespace iw::plugins {
namespace {

channels::MessageChannel adaptersChannel() { return channels::MessageChannel(QString::fromLatin1(kAdaptersInfoChannel)); }
channels::MethodChannel platformChannel() { return channels::MethodChannel(QString::fromLatin1(kAdaptersPlatformChannel)); }

// One element means success and three mean an error, so an empty adapter list is still told apart
// from a failure. Only exceptions derived from std::exception become replies; others pass through
// to the channel.
QVariant replyOf(IGetAdaptersInfo* implementation) {
    try {
        const AdaptersReply reply = implementation->getAdaptersInfoFunc();
        // The pointer refers into reply, which has to stay alive until the error reply is built.
        if (const auto* error = std::get_if<AdaptersError>(&reply))
            return WrapErrorReply(error->code, error->message, error->details);
        return QVariantList{std::get<QVariantList>(reply)};
    } catch (const std::exception& error) {
        return QVariantList{QString::fromUtf8(error.what()), QStringLiteral("Error"), QVariant()};
    }
}

}  // namespace

// Keeps the order of the entries; no entries give an empty list.
QVariantList adapterMaps(const std::vector<AdapterEntry>& entries) {
    QVariantList maps;
    for (const AdapterEntry& entry : entries) {
        maps.push_back(QVariantMap{{QStringLiteral("ip"), QString::fromStdString(entry.ip)},
                                   {QStringLiteral("mask"), QString::fromStdString(entry.mask)},
                                   {QStringLiteral("name"), QString::fromStdString(entry.name)},
                                   {QStringLiteral("broadcast"), QString::fromStdString(entry.broadcast)}});
    }
    return maps;
}

QVariantList WrapErrorReply(const QString& code, const QString& message, const QVariant& details) {
    return QVariantList{code, message, details};
}

// Does not take ownership: the implementation must outlive its binding. A later call replaces the
// earlier one.
void SetUpAdaptersChannel(IGetAdaptersInfo* implementation) {
    if (!implementation) {
        adaptersChannel().setMessageHandler({});
        return;
    }
    adaptersChannel().setMessageHandler([implementation](QVariant) -> QCoro::Task<QVariant> { co_return replyOf(implementation); });
}

NetworkAdaptersInfoPlugin::NetworkAdaptersInfoPlugin(std::function<std::vector<AdapterEntry>()> source)
    : source_(std::move(source)) {}

// Clears both channels by name, whichever handlers are set at that moment, so no request can reach
// the destroyed plugin through the captured pointer.
NetworkAdaptersInfoPlugin::~NetworkAdaptersInfoPlugin() {
    SetUpAdaptersChannel(nullptr);
    platformChannel().setMethodCallHandler({});
}

// The source is called for each request, so adapter changes show without a restart. An exception
// it throws is left to replyOf.
AdaptersReply NetworkAdaptersInfoPlugin::getAdaptersInfoFunc() { return adapterMaps(source_()); }

void NetworkAdaptersInfoPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar) {
    platformChannel().setMethodCallHandler([](channels::MethodCall call) -> QCoro::Task<QVariant> {
        // The comparison is case-sensitive: "GetPlatformVersion" counts as not implemented.
        if (call.method == QLatin1String("getPlatformVersion"))
            co_return QString::fromStdString(os_version::platformVersionText());
        throw channels::MethodNotImplementedError(call.method);
    });
    auto plugin = std::make_unique<NetworkAdaptersInfoPlugin>();
    // Bound while the pointer is still at hand; moving the unique_ptr afterwards passes on
    // ownership and leaves the object at the same address.
    SetUpAdaptersChannel(plugin.get());
    registrar->addPlugin(std::move(plugin));
}

}  // namespace iw::plugins
