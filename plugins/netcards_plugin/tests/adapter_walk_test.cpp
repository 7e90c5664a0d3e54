/*
 * Checks the broadcast arithmetic and the entry filter with fixed values, then the real system
 * walk with properties that hold on any computer. Only the loopback check outside Windows expects
 * a particular entry.
 */
#include "netcards_plugin/adapter_walk.h"

#include <gtest/gtest.h>

namespace {

using iw::plugins::AdapterEntry;
using iw::plugins::ComputeBroadcast;

TEST(AdapterWalkTest, BroadcastIsTheAddressWithEveryHostBitSet) {
    const struct {
        const char* ip;
        const char* mask;
        const char* broadcast;
    } cases[] = {
        {"192.168.1.23", "255.255.255.0", "192.168.1.255"},
        {"10.0.5.7", "255.255.0.0", "10.0.255.255"},
        {"10.0.5.7", "255.255.255.255", "10.0.5.7"},
        {"10.0.5.7", "0.0.0.0", "255.255.255.255"},
        {"10.0.5", "255.255.255.0", ""},
        {"10.0.5.7", "mask", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ComputeBroadcast(c.ip, c.mask), c.broadcast) << c.ip << " / " << c.mask;
}

// Entries are kept per address, not merged per adapter, so the same name may occur twice, in the
// order of the calls.
TEST(AdapterWalkTest, AnAddresslessEntryIsLeftOutAndTwoAddressesShareTheName) {
    std::vector<AdapterEntry> entries;
    iw::plugins::appendAdapterEntry(entries, "0.0.0.0", "0.0.0.0", "Ethernet");
    iw::plugins::appendAdapterEntry(entries, "192.168.1.23", "255.255.255.0", "Ethernet");
    iw::plugins::appendAdapterEntry(entries, "10.0.5.7", "255.255.0.0", "Ethernet");
    EXPECT_EQ(entries, (std::vector<AdapterEntry>{{"192.168.1.23", "255.255.255.0", "Ethernet", "192.168.1.255"},
                                                  {"10.0.5.7", "255.255.0.0", "Ethernet", "10.0.255.255"}}));
}

TEST(AdapterWalkTest, TheSystemsListHoldsNoAddresslessEntry) {
    for (const AdapterEntry& entry : iw::plugins::systemAdapters()) {
        EXPECT_NE(entry.ip, "0.0.0.0");
        EXPECT_EQ(entry.broadcast, ComputeBroadcast(entry.ip, entry.mask));
    }
#ifndef _WIN32
    // Compares all four fields, so the loopback interface has to be named "lo" and carry an 8-bit
    // mask.
    const std::vector<AdapterEntry> all = iw::plugins::systemAdapters();
    EXPECT_NE(std::find(all.begin(), all.end(), AdapterEntry{"127.0.0.1", "255.0.0.0", "lo", "127.255.255.255"}), all.end());
#endif
}

}  // namespace
