/*
 * Asks the plugin for its adapters with a null request, judges the reply by its shape and turns
 * the maps into entities by way of JSON. Nothing is caught here, so errors from the channel and
 * from decoding reach whoever awaits getAdaptersInfo.
 */
#include "network_adapters_info/network_adapters_info.h"

#include "method_channels/message_channel.h"
#include "method_channels/method_channel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace iw::network_adapters_info {
namespace {

using channels::PlatformChannelError;

Json jsonOf(const std::optional<QVariantMap>& map) {
    // A missing map becomes JSON null and stays in the list, so decoding fails on it instead of
    // silently skipping an adapter.
    if (!map) return Json();
    // Goes through text because Qt's JSON objects and the registry's Json are different types.
    return Json::parse(QJsonDocument(QJsonObject::fromVariantMap(*map)).toJson(QJsonDocument::Compact).toStdString());
}

}  // namespace

QCoro::Task<std::vector<std::optional<QVariantMap>>> IGetAdaptersInfo::getAdaptersInfoFunc() const {
    const channels::MessageChannel channel(QString::fromLatin1(kChannelName));
    QCoro::Task<QVariant> sent = channel.send(QVariant());
    const QVariant reply = co_await std::move(sent);
    if (reply.isNull())
        throw PlatformChannelError(QStringLiteral("channel-error"), QStringLiteral("Unable to establish connection on channel."));
    const QVariantList list = reply.toList();
    // Success is a list of one element, the adapter list; more mean code, message and details.
    // value(2) gives an empty variant when a reply has only two elements.
    if (list.size() > 1) throw PlatformChannelError(list[0].toString(), list[1].toString(), list.value(2));
    // At most one element is left here, and the isEmpty test must come first to guard list[0].
    if (list.isEmpty() || list[0].isNull())
        throw PlatformChannelError(QStringLiteral("null-error"), QStringLiteral("Host platform returned null value for non-null return value."));
    std::vector<std::optional<QVariantMap>> maps;
    for (const QVariant& element : list[0].toList()) {
        if (element.typeId() == QMetaType::QVariantMap) maps.push_back(element.toMap());
        else maps.push_back(std::nullopt);
    }
    co_return maps;
}

QCoro::Task<std::optional<std::vector<AdapterInfoEntity>>> NetworkAdaptersInfo::getAdaptersInfo() {
    static const IGetAdaptersInfo api;
    QCoro::Task<std::vector<std::optional<QVariantMap>>> asked = api.getAdaptersInfoFunc();
    const std::vector<std::optional<QVariantMap>> maps = co_await std::move(asked);
    Json list = Json::array();
    for (const std::optional<QVariantMap>& map : maps) list.push_back(jsonOf(map));
    co_return JsonConvert::fromJsonAsT<std::vector<AdapterInfoEntity>>(list);
}

}  // namespace iw::network_adapters_info
