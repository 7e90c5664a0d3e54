/*
 * Turns an address and its mask into a complete entry, which the system walks append to their list
 * one address at a time. Text that does not parse costs an entry its broadcast, not its place in
 * the list.
 */
#include "netcards_plugin/adapter_walk.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

namespace iw::plugins {

std::string ComputeBroadcast(const std::string& ip, const std::string& mask) {
    in_addr address{};
    in_addr netmask{};
    if (inet_pton(AF_INET, ip.c_str(), &address) != 1 || inet_pton(AF_INET, mask.c_str(), &netmask) != 1) return {};
    in_addr broadcast{};
    broadcast.s_addr = address.s_addr | ~netmask.s_addr;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &broadcast, text, sizeof text)) return {};
    return text;
}

void appendAdapterEntry(std::vector<AdapterEntry>& entries, std::string ip, std::string mask, std::string name) {
    if (ip == "0.0.0.0") return;
    // Computed before the moves below empty ip and mask.
    std::string broadcast = ComputeBroadcast(ip, mask);
    entries.push_back({std::move(ip), std::move(mask), std::move(name), std::move(broadcast)});
}

}  // namespace iw::plugins
