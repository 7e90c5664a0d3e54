// The file search over 2,000 notes under the six roots (3 pages each, keywords on two pages,
// recognised text and two text boxes on every page): SearchLogic::search until it ends, for
// the keyword, recognised-text and text-box searches, against a plain read of the same 2,000
// files (open, read every byte, close) on as many threads as the search's pool; the name search
// against a std::filesystem::recursive_directory_iterator walk of the same tree. Page cache warm
// for both. The notes are older than the note library's settle time when searched, as a user's
// notes are: the library trusts their status alone, where a file written seconds before a read
// has its footer compared too. Targets: keyword <= 4x, text box <= 6x, recognised text <= 8x,
// name <= 2x.

#include "file_explorer/search/search_logic.h"

#include "core/local_time_zone.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "native_library/thread_library.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/paged_note.h"
#include "support/ratio_main.h"
#include "test_support/run_task.h"
#include "text_codec_binding/text_codec_lib.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using iw::file_explorer::SearchLogic;

constexpr int kNotes = 2000;
const char* const kRoots[] = {"Note", "Document", "INBOX", "SCREENSHOT", "EXPORT", "MyStyle"};

QTemporaryDir& home() {
    static QTemporaryDir made;
    return made;
}
QString syncRoot() { return home().path() + QStringLiteral("/Sync"); }
std::vector<std::string>& notePaths() {
    static std::vector<std::string> paths;
    return paths;
}

std::string recognised(int page) {
    const std::string label = "page " + std::to_string(page) + " meeting with the kestrel team\nfollow up on the heron plan";
    const iw::json::Json words = iw::json::Json::array(
        {{{"label", "meeting"}, {"bounding-box", {{"x", 10}, {"y", 20}, {"width", 60}, {"height", 12}}}},
         {{"label", "kestrel"}, {"bounding-box", {{"x", 80}, {"y", 20}, {"width", 50}, {"height", 12}}}}});
    const iw::json::Json json = {{"type", "Raw Content"}, {"elements", iw::json::Json::array({{{"type", "Text"}, {"label", label}, {"words", words}}})}};
    return iw::test::base64Text(json.dump());
}

void plant() {
    iw::test::PagedNotePlan plan;
    plan.fileRecognType = 1;
    plan.pages.resize(3);
    for (int page = 0; page < 3; ++page) {
        plan.pages[page].recognStatus = 1;
        plan.pages[page].recognText = recognised(page + 1);
        plan.pages[page].textBoxes = {"minutes of the kestrel meeting", "agenda item " + std::to_string(page)};
    }
    plan.pages[0].keywords = {"kestrel", "budget"};
    plan.pages[2].keywords = {"heron"};
    const std::string bytes = iw::test::buildPagedNote(plan).file.bytes();
    for (const char* name : kRoots) QDir().mkpath(syncRoot() + u'/' + QLatin1String(name));
    for (int i = 0; i < kNotes; ++i) {
        const std::string folder = syncRoot().toStdString() + "/" + kRoots[i % 6] + "/f" + std::to_string(i % 40);
        fs::create_directories(folder);
        const std::string path = folder + "/n" + std::to_string(i) + ".note";
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        notePaths().push_back(path);
    }
}

void ReadAll(benchmark::State& state) {
    QThreadPool pool;
    pool.setMaxThreadCount(iw::file_explorer::NoteLib::poolSize());
    for (auto _ : state) {
        std::atomic<long long> total = 0;
        QtConcurrent::blockingMap(&pool, notePaths(), [&total](const std::string& path) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            char buffer[1 << 16];
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) total += got;
            ::close(fd);
        });
        benchmark::DoNotOptimize(total.load());
    }
}

void Walk(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t files = 0;
        for (const char* name : kRoots)
            for (const auto& entry : fs::recursive_directory_iterator(syncRoot().toStdString() + "/" + name))
                files += entry.is_regular_file() ? 1 : 0;
        if (files != std::size_t(kNotes)) state.SkipWithError("files missing");
    }
}

// The library's part alone: each search's note-file calls for every note on a pool as large as
// the search's, with nothing around them (no listing, matching, records or sorting). The share
// of a search's time that is these calls, and the log lines they write, is fixed by the calls.
void LibraryCalls(benchmark::State& state, int type) {
    QThreadPool pool;
    pool.setMaxThreadCount(iw::file_explorer::NoteLib::poolSize());
    pool.setExpiryTimeout(-1);
    const iw::file_explorer::NoteCalls calls = iw::file_explorer::defaultNoteCalls();
    std::vector<QString> paths;
    for (const std::string& path : notePaths()) paths.push_back(QString::fromStdString(path));
    for (auto _ : state) {
        QtConcurrent::blockingMap(&pool, paths, [&calls, type](const QString& path) {
            if (type == 3 && calls.fetchFileRecognType(path) != 1) return;
            if (!iw::file_explorer::checkNoteFile(calls, path)) return;
            if (type == 1) {
                benchmark::DoNotOptimize(calls.getKeywordList(path).size());
                return;
            }
            const int pages = calls.fetchTotalPageNumOfNote(path);
            for (int page = 1; page <= pages; ++page) {
                if (type == 4) {
                    benchmark::DoNotOptimize(calls.getFilePageTextboxInfo(path, page).size());
                    continue;
                }
                const QString id = calls.fetchPageId(path, page);
                if (calls.fetchPageRecognStatus(path, id, page) == 1) benchmark::DoNotOptimize(calls.fetchPageRecognText(path, id, page).size());
            }
        });
    }
}

void Search(benchmark::State& state, int type, QString query, std::size_t expected) {
    SearchLogic logic;
    logic.onReady();
    for (auto _ : state) {
        logic.changeSearchType(type == 0 ? 1 : 0);
        logic.changeSearchType(type);
        logic.search(query);
        QEventLoop loop;
        QObject::connect(&logic, &SearchLogic::changed, &loop, [&] {
            if (!logic.isSearching()) loop.quit();
        });
        if (logic.isSearching()) loop.exec();
        if (logic.searchResults()->size() != expected) state.SkipWithError("hits missing");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does first: the local zone is read once.
    iw::readLocalTimeZoneOnce();
    QCoreApplication application(argc, argv);
    iw::setNativeLibraryFolder(QCoreApplication::applicationDirPath());
    // As the start-up does: the result list sorts its names with the library's collation.
    iw::test::runTask(text_codec::TextCodecLib::instance().init());
    auto auth = iw::DependencyRegistry::instance().put(std::make_shared<iw::AuthService>(home().path()));
    iw::test::runTask(auth->init());
    auto settings = iw::DependencyRegistry::instance().put(std::make_shared<iw::SettingsService>(home().path()));
    iw::test::runTask(settings->init());
    settings->setRootPath(syncRoot());
    plant();
    // Past the settle time of the newest note's status change (five seconds).
    std::this_thread::sleep_for(std::chrono::seconds(6));
    benchmark::RegisterBenchmark("ReadAll", ReadAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Walk", Walk)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchKeyword", Search, 1, QStringLiteral("kestrel"), std::size_t(kNotes))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchTextBox", Search, 4, QStringLiteral("kestrel"), std::size_t(3 * kNotes))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchText", Search, 3, QStringLiteral("kestrel"), std::size_t(3 * kNotes))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeywordCalls", LibraryCalls, 1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TextBoxCalls", LibraryCalls, 4)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TextCalls", LibraryCalls, 3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchName", Search, 0, QStringLiteral("n1"), std::size_t(1111))->Unit(benchmark::kMillisecond);
    return iw::bench::runWithRatios(argc, argv,
                                    {{"ReadAll", "SearchKeyword", "keyword search / plain read", 4.0},
                                     {"ReadAll", "SearchTextBox", "text-box search / plain read", 6.0},
                                     {"ReadAll", "SearchText", "recognised-text search / plain read", 8.0},
                                     {"Walk", "SearchName", "name search / recursive walk", 2.0},
                                     {"KeywordCalls", "SearchKeyword", "keyword search / its library calls alone", 0.0},
                                     {"TextBoxCalls", "SearchTextBox", "text-box search / its library calls alone", 0.0},
                                     {"TextCalls", "SearchText", "recognised-text search / its library calls alone", 0.0}});
}
