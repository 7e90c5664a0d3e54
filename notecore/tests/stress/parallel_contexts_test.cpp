// Eight threads, as the note viewer's workers and page preloading call the library's C
// exports, each with a context of its own, render, thumbnail and query the pages of one
// handwritten note for a fixed number of rounds. Every thread's outputs must be byte-identical
// to those of one thread alone. The tsan preset runs the same test with more rounds under
// ThreadSanitizer, which fails the run on any report.

#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kPages = 4;
constexpr int kMachineType = 3;
// Small outputs keep the one-thread answers in memory; the renders behind them are page-sized.
constexpr float kRatio = 0.25f;
constexpr int kThumbnailWidth = 257;
constexpr int kThumbnailHeight = 342;
// The context-free query the crashes were first seen with, asked this often in every round.
constexpr int kVersionCallsPerRound = 500;

std::string pixelBytes(const CNoteImage& image) {
    std::ostringstream bytes;
    bytes << image.width << 'x' << image.height << ' ' << image.status << ':';
    if (image.pixel) bytes.write(reinterpret_cast<const char*>(image.pixel), std::streamsize(image.width) * image.height * 4);
    return bytes.str();
}

std::string taken(CNoteImage image) {
    std::string bytes = pixelBytes(image);
    freeCNoteImage(image);
    return bytes;
}

std::string taken(char* text) {
    std::string copy = text ? text : "(null)";
    std::free(text);
    return copy;
}

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What one page gives through each kind of call, as bytes.
struct PageOutputs {
    std::string bitmap, layers, flattened, contextLayer, background, thumbnail, queries;
    friend bool operator==(const PageOutputs&, const PageOutputs&) = default;
};

std::string queryAnswers(const std::string& note, int page) {
    std::ostringstream answers;
    answers << taken(getNoteVersion(note.c_str())) << '|' << taken(fetchFileId(note.c_str())) << '|'
            << taken(fetchPageId(note.c_str(), page)) << '|' << taken(fetchPageLayerinfo(note.c_str(), page)) << '|'
            << taken(fetchPageStyle(note.c_str(), page)) << '|' << host_fetchTotalPageNumOfNote(note.c_str()) << '|'
            << fetchPageOrientation(note.c_str(), page) << '|';
    const TitleList titles = loadNoteTitleList(note.c_str());
    for (int i = 0; i < titles.count; ++i) answers << titles.items[i].page << ',' << titles.items[i].y << ';';
    std::free(titles.items);
    const CKeywordList keywords = loadNoteKeywordList(note.c_str());
    for (int i = 0; i < keywords.count; ++i) {
        answers << keywords.items[i].keyword << '@' << keywords.items[i].page << ';';
        std::free(keywords.items[i].keyword);
    }
    std::free(keywords.items);
    return answers.str();
}

PageOutputs renderPage(const std::string& note, int page, std::int64_t context, const std::string& png) {
    PageOutputs outputs;
    outputs.bitmap = taken(loadNotePageBitmapForPC(note.c_str(), page, kRatio));
    const CNoteImageList layers = preLoadNotePage(note.c_str(), page, kRatio, 0);
    for (int i = 0; i < layers.count; ++i) outputs.layers += pixelBytes(layers.items[i]);
    freeCNoteImageList(layers);
    outputs.flattened = taken(loadNoteRLEData(note.c_str(), page, kRatio, 0));
    outputs.contextLayer = taken(loadNoteDataByLayer(note.c_str(), page, "LAYER1", context));
    outputs.background = taken(getStyle(note.c_str(), page, kRatio, context));
    outputs.thumbnail =
        generateNoteThumnailForPC(note.c_str(), page, png.c_str(), kThumbnailWidth, kThumbnailHeight, context)
            ? fileBytes(png)
            : "not written";
    outputs.queries = queryAnswers(note, page);
    return outputs;
}

// A worker's first calls, as the host's bindings make them on each thread.
std::int64_t newContext() {
    initLocale();
    const std::int64_t context = createInkWardenNote();
    if (context != 0 && !initNoteProcess(kMachineType, context)) {
        freeCommon(context);
        return 0;
    }
    return context;
}

class ParallelContexts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The host's own glog set-up, writing into the test's folder: every line of the calls is
        // still formatted and written, without flooding the test's output. The folder is made
        // here, not at start-up, so listing the tests leaves nothing behind.
        logs_ = new iw::test::TempFolder;
        FLAGS_log_dir = logs_->path().string();
        FLAGS_logtostderr = false;
        FLAGS_stderrthreshold = google::GLOG_FATAL;
        google::InitGoogleLogging("notecore_stress_tests");
#if defined(__SANITIZE_THREAD__)
        // OpenCV's TBB workers are not instrumented, so ThreadSanitizer cannot see a parallel
        // loop's rows handed to them and back, and reports every such loop. Under it the loops
        // run on the calling threads, so every access of the eight threads stays checked.
        cv::setNumThreads(1);
#endif
    }
    static void TearDownTestSuite() {
        google::ShutdownGoogleLogging();
        delete logs_;
        logs_ = nullptr;
    }

    void SetUp() override {
        iw::test::PagedNotePlan plan;
        plan.pages.resize(kPages);
        for (iw::test::PagedNotePage& page : plan.pages) {
            page.extraLayers = 2;
            page.strokes = 40;
            page.keywords = {"kestrel", "wren"};
            page.titles = 1;
            page.linksOut = 1;
        }
        iw::test::buildPagedNote(plan).file.writeFile(note_);
    }

    static inline iw::test::TempFolder* logs_ = nullptr;
    iw::test::TempFolder folder_;
    const std::string note_ = folder_.file("stress.note");
};

TEST_F(ParallelContexts, EightThreadsWithAContextEachGiveTheBytesOfOneThreadAlone) {
    std::vector<PageOutputs> alone(kPages);
    {
        const std::int64_t context = newContext();
        ASSERT_NE(context, 0);
        for (int page = 1; page <= kPages; ++page)
            alone[page - 1] = renderPage(note_, page, context, folder_.file("alone.png"));
        freeCommon(context);
    }
    ASSERT_NE(alone[0].bitmap.find(':'), alone[0].bitmap.size() - 1) << "the page did not render";
    ASSERT_NE(alone[0].thumbnail, "not written");
    const std::string version = alone[0].queries.substr(0, alone[0].queries.find('|'));

    std::atomic<int> mismatches{0};
    std::vector<std::string> firstMismatch(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            const std::int64_t context = newContext();
            const std::string png = folder_.file("thread" + std::to_string(index) + ".png");
            start.arrive_and_wait();
            for (int round = 0; round < NOTECORE_STRESS_ROUNDS; ++round) {
                // Neighbouring threads share pages; every page is rendered by two threads at once.
                for (int step = 0; step < kPages; ++step) {
                    const int page = (index + step) % kPages + 1;
                    if (renderPage(note_, page, context, png) == alone[page - 1]) continue;
                    mismatches.fetch_add(1);
                    if (firstMismatch[index].empty())
                        firstMismatch[index] = "round " + std::to_string(round) + " page " + std::to_string(page);
                }
                for (int call = 0; call < kVersionCallsPerRound; ++call)
                    if (taken(getNoteVersion(note_.c_str())) != version) mismatches.fetch_add(1);
            }
            freeCommon(context);
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(mismatches.load(), 0);
    for (int index = 0; index < kThreads; ++index)
        EXPECT_EQ(firstMismatch[index], "") << "thread " << index << " first differed at";
}

}  // namespace
