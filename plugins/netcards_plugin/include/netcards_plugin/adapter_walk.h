#pragma once
// The computer's IPv4 addresses, one entry per address of every adapter, in the order the system
// lists them; an entry whose address is "0.0.0.0" (an adapter without an address) is left out.
// - Linux: getifaddrs; the name is the interface name.
// - Windows: GetAdaptersInfo (one retry with the size it asks for); the name is the adapter's
//   description. A failed query gives no entries.
// Plain C++, safe from any thread.

#include <string>
#include <vector>

namespace iw::plugins {

struct AdapterEntry {
    std::string ip;
    std::string mask;
    std::string name;
    std::string broadcast;
    bool operator==(const AdapterEntry&) const = default;
};

// ip | ~mask in dotted decimal; empty when either is not a dotted IPv4 address.
std::string ComputeBroadcast(const std::string& ip, const std::string& mask);

// The entry of one address, or nothing for "0.0.0.0".
void appendAdapterEntry(std::vector<AdapterEntry>& entries, std::string ip, std::string mask, std::string name);

std::vector<AdapterEntry> systemAdapters();

}  // namespace iw::plugins
