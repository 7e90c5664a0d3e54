// The status snapshot with 100,000 entries of 60-unit paths. A publish is judged against one
// memcpy of the same bytes into a shared mapping of the same size; a question after the first
// against the bare shm_open/mmap/munmap/close of the snapshot's object, a lock and unlock of the
// same mutex and one hash lookup.

#include "overlay_core/named_objects.h"
#include "overlay_core/status_reader.h"
#include "overlay_core/status_store.h"

#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace iw::overlay;

constexpr int kEntries = 100'000;
constexpr std::size_t kKeyUnits = 60;
constexpr double kPublishTarget = 3.0;
constexpr double kQueryTarget = 1.5;

// c:\sync\ and a numbered file name, 60 units in all.
std::u16string keyOf(int index) {
    std::u16string key = u"c:\\sync\\folder\\";
    const std::string number = std::to_string(index);
    // Pads with 'n' so that all keys have the same length. The prefix is 15 units, so index 50,000
    // with its 5 digits gets 60 - 15 - 5 = 40 of them. The subtraction is unsigned, so prefix and
    // number together must not exceed kKeyUnits.
    key.append(kKeyUnits - key.size() - number.size(), u'n');
    key.append(number.begin(), number.end());
    return key;
}

StatusStore& store() {
    // Held by a pointer that is not deleted, so no destructor runs at exit. The first call fills
    // the map and publishes it once; later calls return the same store.
    static StatusStore* const filled = [] {
        auto* made = new StatusStore();
        made->root = u"c:\\sync";
        for (int index = 0; index < kEntries; ++index) made->map.set(keyOf(index), OverlayStatusCode::kSynced);
        if (!PublishStatusMap(*made)) std::abort();
        return made;
    }();
    return *filled;
}

void BM_Publish(benchmark::State& state) {
    StatusStore& writer = store();
    for (auto _ : state) {
        if (!PublishStatusMap(writer)) state.SkipWithError("publish failed");
    }
}

void BM_MemcpyIntoMapping(benchmark::State& state) {
    // The payload is serialized once, ahead of the loop, so the baseline times the copy alone and
    // not the walk over the map.
    std::vector<std::uint8_t> payload(store().map.payloadBytes(store().root));
    store().map.writePayload(payload.data(), store().root);
    const std::uint32_t size = store().mappingSize();
    const int descriptor = shm_open("/inkwarden_bench_overlay_copy", O_RDWR | O_CREAT | O_TRUNC, 0600);
    // Removing the name at once leaves the object alive through the descriptor and the mapping,
    // and the system frees it when they are gone, even after an abort.
    shm_unlink("/inkwarden_bench_overlay_copy");
    // O_TRUNC leaves the object empty, so it must be given its size before use; writing to a
    // mapped page beyond the end of the object would raise SIGBUS.
    if (descriptor < 0 || ftruncate(descriptor, size) != 0) std::abort();
    auto* view = static_cast<std::uint8_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0));
    for (auto _ : state) {
        // Skips the header's bytes, so the copy lands at the offset kSnapshotHeaderBytes of the
        // mapping.
        std::memcpy(view + kSnapshotHeaderBytes, payload.data(), payload.size());
        benchmark::ClobberMemory();
    }
    munmap(view, size);
    close(descriptor);
}

void BM_Question(benchmark::State& state) {
    // Called for its effect: it makes sure that a snapshot has been published before the reader
    // asks.
    store();
    StatusReader reader;
    const std::u16string asked = keyOf(kEntries / 2);
    // The first question is asked outside the loop, so its extra work is not timed. It also proves
    // that the key in the middle, index 50,000, is found with the published status.
    if (std::string(reader.QueryPathStatus(asked)) != "synced") std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(reader.QueryPathStatus(asked));
}

void BM_BareMappingLockAndLookup(benchmark::State& state) {
    const std::u16string asked = keyOf(kEntries / 2);
    StatusMap map;
    // Copies the entries into a map of this benchmark's own, so the lookup below runs in ordinary
    // memory and takes nothing from the mapped view.
    store().map.forEach([&map](std::u16string_view key, OverlayStatusCode code) { map.emplace(key, code); });
    const std::unique_ptr<NamedMutex> mutex = NamedMutex::Open();
    const std::string name = NamedObjectName("Status");
    const std::size_t size = store().mappingSize();
    for (auto _ : state) {
        mutex->Lock(250ms);
        const int descriptor = shm_open(name.c_str(), O_RDONLY, 0);
        // The view is mapped and unmapped without being read, so the baseline holds the cost of
        // the system calls but no page faults on the snapshot's content.
        void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
        benchmark::DoNotOptimize(map.find(asked));
        munmap(view, size);
        close(descriptor);
        mutex->Unlock();
    }
}

// No repetitions are set here, so the names carry no suffix and main can use the bare function
// names.
BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyIntoMapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Question)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareMappingLockAndLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // In each entry the baseline comes first and the measured benchmark second, so a publish may
    // take up to 3 times its memcpy and a question up to 1.5 times the bare steps.
    return iw::bench::runInterleavedWithRatios(
        argc, argv,
        {{"BM_MemcpyIntoMapping", "BM_Publish", "publish / memcpy into a mapping of the same size", kPublishTarget},
         {"BM_BareMappingLockAndLookup", "BM_Question", "question / bare map, lock and lookup", kQueryTarget}});
}
