#pragma once
// The network adapter plugin: answers the message channel
// "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc" with a one-element list holding one
// map {"ip", "name", "mask", "broadcast"} per IPv4 address of every interface that getifaddrs
// reports ("0.0.0.0" skipped; broadcast = ip | ~mask). A failed query gives an empty list.
// UI thread only.

#include <QVariantList>

namespace iw::plugins {

inline constexpr const char* kAdaptersInfoChannel = "dev.shellui.bridge.IGetAdaptersInfo.getAdaptersInfoFunc";

// The adapter maps, as the channel's reply holds them.
QVariantList adapterMaps();
// Installs the plugin's handler on the channel (the host does it before start-up).
void registerNetcardsPlugin();

}  // namespace iw::plugins
