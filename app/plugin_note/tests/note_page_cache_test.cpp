/*
 * Checks which entries the page cache keeps and how its task queue runs, with neither a window nor
 * the library. Pages are evicted by their distance from the newest one, background styles by the
 * order in which they were added. Both hold shared records, so letting go of an entry must leave
 * the bitmap intact for a caller that still has it. The queue case runs coroutines on the event
 * loop and looks at order, overlap and errors.
 */
#include <plugin_note/domain/caches/note_page_cache.h>

#include <test_support/run_task.h>

#include <core/iw_error.h>

#include <QImage>
#include <qcoro/qcorotimer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace iw::note {
namespace {

SharedLayerImage imageRecord(int page, std::int64_t layerId) {
    auto record = std::make_shared<LayerImageData>();
    record->page = page;
    record->layerId = layerId;
    // The pixels are left uninitialised; the tests only ask whether an image is there.
    record->noteImage = NoteImage{QImage(4, 4, QImage::Format_ARGB32), 4, 4};
    return record;
}

NotePage pageWith(int page) { return NotePage{{LayerData{}}, {imageRecord(page, 1), imageRecord(page, -1)}}; }

TEST(NotePageCacheTest, KeepsOnlyPagesNearTheNewestOnceFourAreCached) {
    struct Row {
        const char* name;
        std::vector<int> added;
        QList<int> kept;
    };
    // A distance of two stays and three goes: adding 4 to 1, 2, 3 drops page 1. In the third row
    // 10 survives until 3 arrives as the fourth page, being 7 away from it. The kept pages are
    // listed in the order they were added.
    const Row rows[] = {
        {"three pages stay", {1, 2, 3}, {1, 2, 3}},
        {"a fourth evicts the far one", {1, 2, 3, 4}, {2, 3, 4}},
        {"a far first page goes", {10, 1, 2, 3}, {1, 2, 3}},
        {"a page added again moves to the end", {1, 2, 1}, {2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotePageCache cache;
        for (int page : row.added) cache.addNotePage(page, pageWith(page));
        EXPECT_EQ(cache.pageNumbers(), row.kept);
    }
}

TEST(NotePageCacheTest, ACallerKeepsItsBitmapsWhenTheCacheLetsGo) {
    NotePageCache cache;
    NotePage page = pageWith(1);
    // Copies the shared pointers, not the bitmaps, so these are the very records the cache gets.
    const QList<SharedLayerImage> onScreen = page.layerImageList;
    cache.addBgStyle("style_a_md5", onScreen[1]);
    cache.addNotePage(1, page);
    cache.addNotePage(1, pageWith(1));  // disposes the first entry
    // Three more styles make four, which pushes out style_a_md5 and the record it shares with the
    // page.
    for (const char* key : {"b", "c", "d"}) cache.addBgStyle(key, imageRecord(9, -1));
    cache.clear();
    for (const SharedLayerImage& record : onScreen) {
        ASSERT_TRUE(record->noteImage.has_value());
        EXPECT_FALSE(record->noteImage->image.isNull());
    }
}

TEST(NotePageCacheTest, TheFourthStyleEvictsTheFirstEvenAfterALookup) {
    NotePageCache cache;
    cache.addBgStyle("a", imageRecord(1, -1));
    cache.addBgStyle("b", imageRecord(1, -1));
    cache.addBgStyle("c", imageRecord(1, -1));
    // The lookup does not renew the entry: a is still the oldest and goes when d comes.
    EXPECT_NE(cache.getBgStyle("a"), nullptr);
    cache.addBgStyle("d", imageRecord(1, -1));
    EXPECT_EQ(cache.styleKeys(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(cache.getBgStyle("a"), nullptr);
    cache.addBgStyle("b", imageRecord(2, -1));  // a key added again moves to the end
    EXPECT_EQ(cache.styleKeys(), (QStringList{"c", "d", "b"}));
    // The page number tells the new record from the one it replaced.
    EXPECT_EQ(cache.getBgStyle("b")->page, 2);
}

TEST(NotePageCacheTest, ClearEmptiesBothMapsAndKeepsTheRest) {
    NotePageCache cache;
    cache.totalPageNum = 7;
    cache.addNotePage(1, pageWith(1));
    cache.addBgStyle("a", imageRecord(1, -1));
    cache.clear();
    EXPECT_TRUE(cache.pageNumbers().isEmpty());
    EXPECT_TRUE(cache.styleKeys().isEmpty());
    EXPECT_FALSE(cache.getNotePage(1).has_value());
    EXPECT_EQ(cache.totalPageNum, 7);
    cache.recycleNotePage(3);  // nothing cached: nothing happens
}

using IntTask = ArgumentTask<int>;

QCoro::Task<QVariant> recordAndAnswer(std::vector<int>* order, int value) {
    order->push_back(value);
    co_return value * 10;
}

TEST(TaskQueueTest, RunsOneAtATimeInArrivalOrderAndAFailureStaysWithItsTask) {
    TaskQueue queue;
    std::vector<int> order;
    int running = 0;
    int mostAtOnce = 0;
    auto routine = [&](int value) -> QCoro::Task<QVariant> {
        ++running;
        mostAtOnce = std::max(mostAtOnce, running);
        // Without this pause each routine would run through in one go, and mostAtOnce would be 1
        // even if the queue let tasks overlap.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));  // yields to the event loop
        // Counted down before the throw, so the failing task does not leave the count raised.
        --running;
        if (value == 2) throw IwError(QStringLiteral("task 2 broke"));
        co_return co_await recordAndAnswer(&order, value);
    };
    auto first = queue.addTask(std::make_shared<IntTask>(routine, 1));
    auto second = queue.addTask(std::make_shared<IntTask>(routine, 2));
    auto third = queue.addTask(std::make_shared<IntTask>(routine, 3));
    EXPECT_EQ(test::runTask(std::move(first)).toInt(), 10);
    try {
        test::runTask(std::move(second));
        ADD_FAILURE() << "the failing task completed";
    } catch (const IwError& error) {
        EXPECT_STREQ(error.what(), "task 2 broke");
    }
    EXPECT_EQ(test::runTask(std::move(third)).toInt(), 30);
    // Task 2 throws before it records itself, hence 1 and 3 only.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_FALSE(queue.isRunning());
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace iw::note
