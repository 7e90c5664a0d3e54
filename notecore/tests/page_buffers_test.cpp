// The page buffers a thread keeps between renders: what one render releases the next takes
// again; blocks far larger than asked and blocks kept by another thread are not handed out,
// small blocks go back to the heap, and what a thread keeps stays within its limit.

#include "IwProcess/iwgenericsfunction/page_buffers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using notecore::keptPageBufferBytes;
using notecore::releasePageBuffer;
using notecore::takePageBuffer;

constexpr std::size_t kPageBytes = std::size_t{1404} * 1872;
constexpr std::size_t kLimit = std::size_t{48} << 20;

// Each case runs on a thread of its own, which keeps no blocks of earlier renders.
TEST(PageBuffers, ABlockReleasedIsTakenAgainByTheNextRenderOfItsSizeOnTheSameThreadOnly) {
    std::thread([] {
        void* first = takePageBuffer(kPageBytes);
        ASSERT_NE(first, nullptr);
        releasePageBuffer(first);
        void* onAnotherThread = nullptr;
        std::thread([&] { onAnotherThread = takePageBuffer(kPageBytes); }).join();
        EXPECT_NE(onAnotherThread, first);
        void* quarter = takePageBuffer(kPageBytes / 4);
        EXPECT_NE(quarter, first) << "a block more than twice the size asked stays kept";
        void* again = takePageBuffer(kPageBytes - 100);
        EXPECT_EQ(again, first);
        EXPECT_EQ(keptPageBufferBytes(), 0u);
        for (void* block : {onAnotherThread, quarter, again}) releasePageBuffer(block);
        releasePageBuffer(nullptr);
    }).join();
}

TEST(PageBuffers, SmallBlocksGoBackToTheHeapAndAThreadKeepsAtMost48MiB) {
    std::thread([] {
        releasePageBuffer(takePageBuffer(4096));
        EXPECT_EQ(keptPageBufferBytes(), 0u);
        std::vector<void*> pictures;
        for (int i = 0; i < 8; ++i) pictures.push_back(takePageBuffer(4 * kPageBytes));  // 10.5 MB each
        for (void* picture : pictures) releasePageBuffer(picture);
        EXPECT_LE(keptPageBufferBytes(), kLimit);
        EXPECT_GE(keptPageBufferBytes(), 4 * 4 * kPageBytes);
    }).join();
}

}  // namespace
