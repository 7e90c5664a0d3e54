/*
 * Walks the linked list from getifaddrs and copies each usable IPv4 address into an entry, so
 * nothing returned refers to the list once it is freed.
 */
#include "netcards_plugin/adapter_walk.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace iw::plugins {
namespace {

// The caller must have checked for AF_INET, since the cast relies on it.
std::string dotted(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text)) return {};
    return text;
}

}  // namespace

std::vector<AdapterEntry> systemAdapters() {
    std::vector<AdapterEntry> entries;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return entries;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface can be listed without an address, and appears once per address family; only
        // IPv4 with a mask goes on.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
        appendAdapterEntry(entries, dotted(entry->ifa_addr), dotted(entry->ifa_netmask), entry->ifa_name);
    }
    freeifaddrs(first);
    return entries;
}

}  // namespace iw::plugins
