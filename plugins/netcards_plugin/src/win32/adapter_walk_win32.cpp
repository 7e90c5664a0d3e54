/*
 * Fetches the adapter list into one byte buffer, then follows two nested linked lists, adapters
 * and their addresses, to build the entries.
 */
#include "netcards_plugin/adapter_walk.h"

#include <winsock2.h>
#include <iphlpapi.h>

namespace iw::plugins {

std::vector<AdapterEntry> systemAdapters() {
    // One adapter entry's size first; an overflow answers the size the whole list needs.
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<unsigned char> buffer(size, 0);
    DWORD result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    std::vector<AdapterEntry> entries;
    // Also covers a second overflow, when the list grew between the two calls.
    if (result != NO_ERROR) return entries;
    // The list's nodes lie inside buffer, which must stay alive and unchanged during the walk.
    for (const IP_ADAPTER_INFO* adapter = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); adapter;
         adapter = adapter->Next) {
        for (const IP_ADDR_STRING* address = &adapter->IpAddressList; address; address = address->Next)
            appendAdapterEntry(entries, address->IpAddress.String, address->IpMask.String, adapter->Description);
    }
    return entries;
}

}  // namespace iw::plugins
