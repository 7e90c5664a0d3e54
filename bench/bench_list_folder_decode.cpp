// Decoding a whole-drive listing: a list_folder answer of 100,000 entries (about 20 MB) read
// into the file sync's models and mapped into cloud entries with record paths, against
// nlohmann::ordered_json::parse of the same bytes. The measured side parses too, so the ratio
// is what the models and the mapping add on top of the parse. The program runs again pinned to
// one CPU (pinned_rerun.h).

#include "new_sync/net/cloud_mgr.h"
#include "new_sync/net/model/file_api_models.h"

#include "support/pinned_rerun.h"
#include "support/ratio_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

namespace {

using iw::file_sync::Json;

constexpr int kEntries = 100000;
constexpr double kTargetRatio = 2.5;

const char* const roots[] = {"/DOCUMENT/Document", "/NOTE/Note", "/NOTE/MyStyle", "/EXPORT", "/SCREENSHOT", "/INBOX"};

// Entries spread over the six roots in folders of 50, on the public rule (parent path).
std::string listingAnswer() {
    std::string text = R"({"entries":[)";
    for (int i = 0; i < kEntries; ++i) {
        if (i > 0) text += ',';
        const std::string folder = std::string(roots[i % 6]) + "/Projects/Folder " + std::to_string(i / 50 % 400);
        text += R"({"_downloadable":true,"content_hash":"0123456789abcdef0123456789ab)" + std::to_string(1000 + i % 9000) +
                R"(","id":")" + std::to_string(1000000 + i) + R"(","name":"Meeting notes )" + std::to_string(i) +
                R"(.note","path_display":")" + folder + R"(","size":)" + std::to_string(1024 + i) +
                R"(,"tag":"file","lastUpdateTime":1709629621000})";
    }
    text += R"(],"equipmentNo":"WINDOWS-0f8b5c2e-1d3a-4c5b-9e7f-112233445566","errorCode":null,"errorMsg":null,"success":true})";
    return text;
}

const std::string& answer() {
    static const std::string bytes = [] {
        std::string built = listingAnswer();
        // The mapping must keep every entry, or the benchmark measures nothing.
        iw::file_sync::CloudMgr manager;
        const auto entity = iw::file_sync::ListFolderEntity::fromJson(Json::parse(built));
        if (manager.listedEntries(entity, false).size() != kEntries) qFatal("the listing lost entries");
        return built;
    }();
    return bytes;
}

void BM_OrderedJsonParse(benchmark::State& state) {
    const std::string& bytes = answer();
    for (auto _ : state) {
        Json json = Json::parse(bytes);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_ListingDecodeAndMap(benchmark::State& state) {
    const std::string& bytes = answer();
    iw::file_sync::CloudMgr manager;
    for (auto _ : state) {
        const auto entity = iw::file_sync::ListFolderEntity::fromJson(Json::parse(bytes));
        QList<iw::file_sync::CloudResult> results = manager.listedEntries(entity, false);
        benchmark::DoNotOptimize(results);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_OrderedJsonParse)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ListingDecodeAndMap)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return iw::bench::alsoPinned(argc, argv, [&] {
        return iw::bench::runWithRatio(argc, argv,
                                       {"BM_OrderedJsonParse/iterations:3/repeats:3/real_time",
                                        "BM_ListingDecodeAndMap/iterations:3/repeats:3/real_time",
                                        "list_folder decode and map / ordered_json parse", kTargetRatio});
    });
}
