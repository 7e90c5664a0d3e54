// The file tab's listing of a folder of 10,000 entries (9,000 files of 0-64 KiB, 1,000 folders;
// digit, Latin and CJK names) through FileContainerController::entityList in each of the eight
// orders, against std::filesystem over the same folder with the same per-entry facts (type;
// size or modification time where the order needs them), the same folders-first split and
// std::sort on the same key. The name baseline compares through ICU directly with the
// collator's attributes (primary strength, numeric, shifted) and the same character classes.
// The process is pinned to one core. Targets: type, size, time <= 3x; name <= 5x.

#include "file_explorer/file_container_controller.h"

#include "lib_base/interface_locale.h"
#include "native_library/thread_library.h"
#include "support/ratio_main.h"
#include "support/text_codec_ready.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using iw::file_explorer::FileContainerController;
using iw::file_explorer::OrderBy;
using iw::file_explorer::SortBy;

// Listing checks its result against the sum of these two counts, 10,000, so both must match what
// fillFolder plants.
constexpr int kFiles = 9000;
constexpr int kFolders = 1000;

// Made at the first call and shared by both sides. The directory is deleted when the static is
// destroyed at a normal exit; std::abort skips that and leaves it on disk.
QTemporaryDir& folder() {
    static QTemporaryDir made;
    return made;
}

// Sparse files: the sizes are real, the disk stays free.
void fillFolder() {
    // A fixed seed gives the same names, sizes and times on every run, so results stay comparable.
    std::mt19937 random(7);
    const std::string base = folder().path().toStdString() + "/";
    const char* latin[] = {"report", "Apple", "banana", "Notes", "zeta", "draft"};
    const char* cjk[] = {"笔记", "中文", "会议", "日记"};
    for (int i = 0; i < kFiles + kFolders; ++i) {
        std::string name;
        switch (i % 3) {
        case 0: name = std::to_string(random() % 100000); break;
        case 1: name = std::string(latin[random() % 6]) + " " + std::to_string(i); break;
        default: name = std::string(cjk[random() % 4]) + std::to_string(i); break;
        }
        // The index keeps paths unique when random parts repeat: two draws of 512 become 512_3 and
        // 512_6. Without it O_TRUNC would reuse a file or mkdir would abort, and the entry count
        // would fall short.
        const std::string path = base + name + "_" + std::to_string(i);
        if (i < kFiles) {
            const std::string file = path + (i % 2 ? ".pdf" : ".note");
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::ftruncate(fd, off_t(random() % (64 * 1024))) != 0) std::abort();
            // The second element is the modification time. It is set after ftruncate, which would
            // otherwise stamp the file with the current time. Folders keep the time of their
            // creation.
            const timespec times[2] = {{time_t(random() % 1000000000), 0}, {time_t(random() % 1000000000), 0}};
            ::futimens(fd, times);
            ::close(fd);
        } else if (::mkdir(path.c_str(), 0755) != 0) {
            std::abort();
        }
    }
}

// One listed entry. Apart from folder and path, the fields are filled only for the orders that
// compare them and keep their defaults otherwise.
struct Entry {
    bool folder;
    std::u16string name;
    std::string path;
    std::string key;  // the lower-cased path (folders) or the extension key (type order)
    std::uintmax_t size = 0;
    fs::file_time_type modified{};
    int type = 4;
};

// Opened once, at the first name comparison, and kept until the process ends, so later sorts don't
// pay for it.
UCollator* collator() {
    static UCollator* made = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open(iw::interfaceLocale().bcp47Name().toUtf8().constData(), &status);
        // Primary strength makes "Apple" and "apple" equal, numeric collation puts 2 before 10,
        // and shifted handling ignores spaces and punctuation.
        ucol_setStrength(opened, UCOL_PRIMARY);
        ucol_setAttribute(opened, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(opened, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
        // ICU calls leave a failed status as it is, so this one check covers the opening and both
        // attributes. Warnings, such as a fallback locale, pass.
        if (U_FAILURE(status)) std::abort();
        return opened;
    }();
    return made;
}

// Ranks a name by its first character: 1 digit, 2 letter, 3 Han ideograph, 4 anything else or
// empty. "512_3.note" gives 1, "Apple 7_7.pdf" 2 and "笔记8_8.note" 3.
int classOf(const std::u16string& name) {
    if (name.empty()) return 4;
    UChar32 c = name[0];
    // Characters above U+FFFF take two UTF-16 units; the range from 0x20000 below can match only
    // after they are joined.
    if (U16_IS_LEAD(name[0]) && name.size() > 1) c = U16_GET_SUPPLEMENTARY(name[0], name[1]);
    if (u_isdigit(c) && !u_isUAlphabetic(c)) return 1;
    // Tested before the alphabetic check because ideographs count as alphabetic too and would come
    // out as 2.
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF) ||
        (c >= 0xF900 && c <= 0xFAFF))
        return 3;
    return u_isUAlphabetic(c) ? 2 : 4;
}

std::string lower(std::string text) {
    // The cast matters for UTF-8 names: their bytes may be negative as char, which std::tolower
    // doesn't accept.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string extensionKey(const std::string& path) {
    const std::string low = lower(path);
    const std::size_t dot = low.rfind('.');
    // "/x/512_3.NOTE" gives "note"; a path without a dot is its own key.
    return dot == std::string::npos ? low : low.substr(dot + 1);
}

std::vector<Entry> listed(SortBy sort) {
    std::vector<Entry> entries;
    for (const fs::directory_entry& item : fs::directory_iterator(folder().path().toStdString())) {
        Entry entry;
        entry.folder = item.is_directory();
        entry.path = item.path().string();
        // Folders get a path key in the type and size orders only, where they are sorted by path;
        // the name and time orders compare other fields.
        if (sort == SortBy::type && !entry.folder) entry.key = extensionKey(entry.path);
        else if (entry.folder && sort != SortBy::name && sort != SortBy::time) entry.key = lower(entry.path);
        if (sort == SortBy::name) {
            const std::u8string name = item.path().filename().u8string();
            // ucol_strcoll takes UTF-16, so the conversion is part of the baseline's measured
            // cost.
            entry.name = QString::fromUtf8(reinterpret_cast<const char*>(name.data()), qsizetype(name.size())).toStdU16String();
            entry.type = classOf(entry.name);
        }
        if (sort == SortBy::size && !entry.folder) entry.size = item.file_size();
        if (sort == SortBy::time) entry.modified = item.last_write_time();
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Listing, split and sort all run inside the timed loop, so each iteration starts from a fresh
// directory read.
void Baseline(benchmark::State& state, SortBy sort, bool ascending) {
    for (auto _ : state) {
        std::vector<Entry> entries = listed(sort);
        std::vector<Entry> folders, files;
        for (Entry& entry : entries) (entry.folder ? folders : files).push_back(std::move(entry));
        // Takes no direction: in the type and size orders folders stay ascending by path even when
        // the files descend.
        const auto byPath = [](const Entry& a, const Entry& b) { return a.key < b.key; };
        switch (sort) {
        case SortBy::name: {
            // Class decides first, then collation, then length. Descending tests for order > 0
            // instead of negating the result, so equal names still compare false both ways, as
            // std::sort requires.
            const auto byName = [ascending](const Entry& a, const Entry& b) {
                int order = a.type - b.type;
                if (order == 0) {
                    order = ucol_strcoll(collator(), a.name.data(), int32_t(a.name.size()), b.name.data(), int32_t(b.name.size()));
                }
                // Separates names the collator finds equal: "Notes5" (6 units) comes before "Notes
                // 5" (7) when ascending.
                if (order == 0) order = a.name.size() < b.name.size() ? -1 : (a.name.size() > b.name.size() ? 1 : 0);
                return ascending ? order < 0 : order > 0;
            };
            std::sort(folders.begin(), folders.end(), byName);
            std::sort(files.begin(), files.end(), byName);
            break;
        }
        case SortBy::type:
            std::sort(folders.begin(), folders.end(), byPath);
            // The planted files have just two keys, "note" and "pdf", so ties abound; std::sort
            // leaves their order unspecified.
            std::sort(files.begin(), files.end(), [ascending](const Entry& a, const Entry& b) {
                return ascending ? a.key < b.key : a.key > b.key;
            });
            break;
        case SortBy::size:
            std::sort(folders.begin(), folders.end(), byPath);
            std::sort(files.begin(), files.end(), [ascending](const Entry& a, const Entry& b) {
                return ascending ? a.size < b.size : a.size > b.size;
            });
            break;
        case SortBy::time: {
            // Unlike the type and size orders, time applies the direction to folders as well.
            const auto byTime = [ascending](const Entry& a, const Entry& b) {
                return ascending ? a.modified < b.modified : a.modified > b.modified;
            };
            std::sort(folders.begin(), folders.end(), byTime);
            std::sort(files.begin(), files.end(), byTime);
            break;
        }
        }
        benchmark::DoNotOptimize(folders.data());
        benchmark::DoNotOptimize(files.data());
    }
}

// The library may call this several times while choosing an iteration count; the controller's
// set-up and first listing stay outside the timed loop each time.
void Listing(benchmark::State& state, SortBy sort, bool ascending) {
    FileContainerController controller;
    controller.sortBy(sort);
    controller.orderBy(ascending ? OrderBy::asc : OrderBy::desc);
    // The first listing waits once for the database.
    iw::test::runTask(controller.entityList(folder().path()));
    for (auto _ : state) {
        const auto entries = iw::test::runTask(controller.entityList(folder().path()));
        // A short list would be faster to produce, so a wrong count is reported as an error
        // instead of a time.
        if (entries.size() != std::size_t(kFiles + kFolders)) state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(entries.data());
    }
}

const struct {
    const char* key;
    SortBy sort;
    double target;
} kOrders[] = {{"name", SortBy::name, 5.0}, {"type", SortBy::type, 3.0}, {"size", SortBy::size, 3.0}, {"time", SortBy::time, 3.0}};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Both sides on one core: the disk worker's hop and the sort share it.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    // Zero means the calling thread. Threads it starts later inherit the mask, so this has to come
    // before any worker is created.
    sched_setaffinity(0, sizeof(one), &one);
    iw::setNativeLibraryFolder(QCoreApplication::applicationDirPath());
    if (!iw::bench::textCodecReady()) return 1;
    // Filled before any benchmark runs, so both sides read the same unchanging folder.
    fillFolder();
    std::vector<iw::bench::RatioTarget> ratios;
    for (const auto& order : kOrders) {
        for (const bool ascending : {true, false}) {
            const std::string suffix = std::string(order.key) + (ascending ? "_asc" : "_desc");
            benchmark::RegisterBenchmark(("Baseline_" + suffix).c_str(), Baseline, order.sort, ascending)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("EntityList_" + suffix).c_str(), Listing, order.sort, ascending)->Unit(benchmark::kMillisecond);
            // These names must equal the registered ones. Options such as a fixed iteration count
            // add a suffix to a benchmark's reported name, which would then be needed here too.
            ratios.push_back({"Baseline_" + suffix, "EntityList_" + suffix, "entityList " + suffix + " / std::filesystem + std::sort",
                              order.target});
        }
    }
    return iw::bench::runWithRatios(argc, argv, ratios);
}
