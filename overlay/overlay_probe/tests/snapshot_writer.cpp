// overlay_snapshot_writer: the application's side of the snapshot in a process of its own, for
// the tests that ask through the probe in another. Reads one command a line from its input and
// answers each with one line ("ok", or "failed"):
//   publish <snapshot>  writes the next generation of one of the snapshots below
//   lock / unlock       takes and gives back the mutex, as a writer busy publishing
// Snapshots, all under the root c:\sync: "three" (a.txt synced, b syncing, c.pdf failed),
// "bad-hash" (the three, a.txt's keyHash wrong), "outside" (the three, c.pdf's key past the
// payload's end), "duplicates" (a.txt synced, then a.txt failed).
#include "overlay_core/named_objects.h"
#include "overlay_core/status_snapshot.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace iw::overlay;
using namespace std::chrono_literals;
using Entries = std::vector<std::pair<std::u16string, OverlayStatusCode>>;

constexpr std::u16string_view kRoot = u"c:\\sync";

const Entries kThree = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                        {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                        {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed}};

// The payload of that snapshot and its entry count; empty for an unknown name.
std::pair<std::vector<std::uint8_t>, std::uint32_t> payloadOf(const std::string& name) {
    const std::size_t table = kRoot.size() * 2;
    if (name == "duplicates") {
        const Entries twice = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced}, {u"c:\\sync\\a.txt", OverlayStatusCode::kFailed}};
        return {SerializeStatusMap(kRoot, twice), 2};
    }
    std::vector<std::uint8_t> payload = SerializeStatusMap(kRoot, kThree);
    if (name == "bad-hash") {
        payload[table] ^= 1;  // the first entry's keyHash, lowest byte
    } else if (name == "outside") {
        payload[table + 2 * kStatusEntryBytes + 8 + 1] = 0x10;  // the third entry's poolOffset + 4096 units
    } else if (name != "three") {
        return {};
    }
    return {std::move(payload), 3};
}

}  // namespace

int main() {
    const std::unique_ptr<NamedMutex> mutex = NamedMutex::Create();
    if (!mutex) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::unique_ptr<NamedMapping> mapping = NamedMapping::Create(kSmallestMappingSize);
    std::uint32_t generation = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool done = false;
        if (line.starts_with("publish ")) {
            const auto [payload, entryCount] = payloadOf(line.substr(8));
            if (mapping && !payload.empty() && mutex->Lock(2000ms) == LockResult::kAcquired) {
                WriteStatusSnapshot(mapping->data(), kSmallestMappingSize, ++generation,
                                    static_cast<std::uint32_t>(kRoot.size()), entryCount, payload);
                mutex->Unlock();
                done = true;
            }
        } else if (line == "lock") {
            done = mutex->Lock(2000ms) == LockResult::kAcquired;
        } else if (line == "unlock") {
            mutex->Unlock();
            done = true;
        }
        std::cout << (done ? "ok" : "failed") << std::endl;
    }
    mutex->Remove();
    if (mapping) mapping->Remove();
    return 0;
}
