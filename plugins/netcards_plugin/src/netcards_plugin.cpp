#include "netcards_plugin/netcards_plugin.h"

#include "method_channels/message_channel.h"

#include <QVariantMap>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace iw::plugins {
namespace {

QString dotted(in_addr_t networkOrder) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = networkOrder;
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

}  // namespace

QVariantList adapterMaps() {
    QVariantList maps;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return maps;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
        const in_addr_t ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (ip == 0) continue;
        const in_addr_t mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
        maps.push_back(QVariantMap{{QStringLiteral("ip"), dotted(ip)},
                                   {QStringLiteral("name"), QString::fromLocal8Bit(entry->ifa_name)},
                                   {QStringLiteral("mask"), dotted(mask)},
                                   {QStringLiteral("broadcast"), dotted(ip | ~mask)}});
    }
    freeifaddrs(first);
    return maps;
}

void registerNetcardsPlugin() {
    channels::MessageChannel(QString::fromLatin1(kAdaptersInfoChannel)).setMessageHandler([](QVariant) -> QCoro::Task<QVariant> {
        co_return QVariantList{adapterMaps()};
    });
}

}  // namespace iw::plugins
