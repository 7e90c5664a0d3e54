// Instances on separate threads, as the reader and its page counter use the library: each
// thread its own instance, sharing nothing but the library's ledger of handed-out objects.

#include "book_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace epub_engine::test {
namespace {

TEST_F(BookTest, InstancesOnSeparateThreadsRenderAndCountAsOneDoes) {
    Instance alone = openInstance(path_);
    const int pages = getPageCount(alone.get());
    const Render expected = renderPage(alone.get(), 0);
    ASSERT_EQ(expected.status, 0);
    const std::vector<unsigned char> firstPage(expected.samples, expected.samples + 1404 * 1872 * 3);

    constexpr int kThreads = 4;
    std::vector<int> counted(kThreads, -1);
    std::vector<int> same(kThreads, 0);  // not vector<bool>: its bits share words across threads
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            EpubInst* inst = newEpubInst();
            if (loadDocument(inst, path_.c_str()) == 0) {
                bool equal = true;
                for (int round = 0; round < 3; ++round) {
                    fz_page* page = getPage(inst, round % pages);
                    const Render render = renderPage(inst, 0);
                    equal = equal && render.status == 0 &&
                            std::equal(firstPage.begin(), firstPage.end(), render.samples);
                    releasePage(inst, page);
                }
                int sum = 0;
                for (int chapter = 0; chapter < getChapterCount(inst); ++chapter) sum += getPageByChapter(inst, chapter);
                counted[t] = sum;
                same[t] = equal ? 1 : 0;
            }
            freeEpubInst(inst);
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(counted[t], pages) << t;
        EXPECT_EQ(same[t], 1) << t;
    }
}

}  // namespace
}  // namespace epub_engine::test
