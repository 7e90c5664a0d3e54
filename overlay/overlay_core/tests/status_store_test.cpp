// The writer's store and a reader over the real named objects, on Linux and under wine64, in the
// test program's own namespace.
#include "overlay_core/named_objects.h"
#include "overlay_core/status_reader.h"
#include "overlay_core/status_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace iw::overlay {
namespace {

using namespace std::chrono_literals;

void setThree(StatusStore& store) {
    store.root = NormalizeOverlayPath(u"C:\\Sync\\");
    store.map = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                 {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                 {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed}};
}

// Entries whose keys are long enough that count of them need that many MiB, roughly.
std::u16string longKey(int index) {
    std::u16string key = u"c:\\s\\" + std::u16string(60'000, u'x');
    for (const char digit : std::to_string(index)) key.push_back(static_cast<char16_t>(digit));
    return key;
}

void setLongKeys(StatusStore& store, int count) {
    store.root = u"c:\\s";
    store.map.clear();
    for (int index = 0; index < count; ++index) store.map.set(longKey(index), OverlayStatusCode::kSynced);
}

std::uint32_t publishedMappingSize() {
    const std::unique_ptr<NamedMapping> mapping = NamedMapping::OpenReadOnly();
    return mapping ? ReadSnapshotHeader(mapping->data()).mappingSize : 0;
}

TEST(StatusStoreTest, QuestionsAnswerThePublishedStatusOfEverySpellingInsideTheRoot) {
    StatusReader reader;
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\a.txt"), "unsynced");  // nothing published yet
    StatusStore store;
    setThree(store);
    ASSERT_TRUE(PublishStatusMap(store));
    struct Row {
        std::u16string path;
        const char* status;
    };
    const std::vector<Row> rows = {
        {u"c:\\sync\\a.txt", "synced"},       {u"C:/Sync/A.TXT", "synced"},
        {u"\\\\?\\c:\\sync\\a.txt", "synced"}, {u"c:\\sync\\a.txt\\", "synced"},
        {u"c:\\sync\\b", "syncing"},          {u"c:\\sync\\c.pdf", "failed"},
        {u"c:\\sync\\d.txt", "unsynced"},     {u"c:\\syncx\\a", "unsynced"},
        {u"c:\\sync", "unsynced"},            {u"", "unsynced"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(reader.QueryPathStatus(row.path), row.status) << std::string(row.path.begin(), row.path.end());
    }
    EXPECT_EQ(reader.cache().generation, 1u);

    // Without a root nothing answers, though the entries are still published.
    store.root.clear();
    ASSERT_TRUE(PublishStatusMap(store));
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\a.txt"), "unsynced");
    EXPECT_EQ(store.generation(), 2u);
}

TEST(StatusStoreTest, TheMappingGrowsInDoublingsNeverShrinksAndRefusesMoreThan16MiB) {
    StatusReader reader;
    StatusStore store;
    struct Step {
        int keys;
        std::uint32_t mappingSize;
    };
    for (const Step step : {Step{1, 2u << 20}, Step{20, 4u << 20}, Step{40, 8u << 20}, Step{80, 16u << 20},
                            Step{1, 16u << 20}}) {
        setLongKeys(store, step.keys);
        ASSERT_TRUE(PublishStatusMap(store)) << step.keys;
        EXPECT_EQ(store.mappingSize(), step.mappingSize) << step.keys;
        EXPECT_EQ(publishedMappingSize(), step.mappingSize) << step.keys;
    }
    const std::u16string kept = longKey(0);
    EXPECT_STREQ(reader.QueryPathStatus(kept), "synced");

    // Too big: not published, and readers keep the last snapshot.
    setLongKeys(store, 150);
    store.map.erase(kept);
    EXPECT_FALSE(PublishStatusMap(store));
    EXPECT_EQ(store.generation(), 5u);
    EXPECT_STREQ(reader.QueryPathStatus(kept), "synced");
}

TEST(StatusStoreTest, AWriterHoldingTheMutexMakesQuestionsUnsyncedMeanwhile) {
    StatusReader reader;
    StatusStore store;
    setThree(store);
    ASSERT_TRUE(PublishStatusMap(store));
    ASSERT_STREQ(reader.QueryPathStatus(u"c:\\sync\\a.txt"), "synced");

    std::promise<void> holding;
    std::thread holder([&holding] {
        const std::unique_ptr<NamedMutex> mutex = NamedMutex::Open();
        const bool locked = mutex && mutex->Lock(1s) == LockResult::kAcquired;
        holding.set_value();
        std::this_thread::sleep_for(500ms);
        if (locked) mutex->Unlock();
    });
    holding.get_future().wait();
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\a.txt"), "unsynced");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 450ms);
    EXPECT_EQ(reader.cache().map.size(), 3u);  // untouched while the writer held on
    holder.join();
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\a.txt"), "synced");
}

TEST(StatusStoreTest, AClosedWriterLeavesNoSnapshotAndEmptiesTheReadersCache) {
    StatusReader reader;
    {
        StatusStore store;
        setThree(store);
        ASSERT_TRUE(PublishStatusMap(store));
        ASSERT_STREQ(reader.QueryPathStatus(u"c:\\sync\\b"), "syncing");
    }
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\b"), "unsynced");
    const StatusCache cache = reader.cache();
    EXPECT_EQ(cache.generation, 0u);
    EXPECT_TRUE(cache.root.empty());
    EXPECT_TRUE(cache.map.empty());
}

#ifndef _WIN32
// A writer in another process, ended by SIGKILL while it holds the mutex: its mutex is taken as
// abandoned (the cache is emptied, not kept as after a time-out), its snapshot is gone, and a
// new writer starts over the names it left.
TEST(StatusStoreTest, AKilledWriterLeavesItsMutexAcquirableAndNoSnapshot) {
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StatusStore store;
        setThree(store);
        char signal = PublishStatusMap(store) ? 'p' : 'x';
        if (write(toParent[1], &signal, 1) != 1 || read(toChild[0], &signal, 1) != 1) _exit(1);
        const std::unique_ptr<NamedMutex> mutex = NamedMutex::Open();
        signal = mutex && mutex->Lock(1s) == LockResult::kAcquired ? 'h' : 'x';
        if (write(toParent[1], &signal, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    StatusReader reader;
    char signal = 0;
    ASSERT_EQ(read(toParent[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'p');
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\c.pdf"), "failed");
    signal = 'g';
    ASSERT_EQ(write(toChild[1], &signal, 1), 1);
    ASSERT_EQ(read(toParent[0], &signal, 1), 1);
    ASSERT_EQ(signal, 'h');
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\c.pdf"), "unsynced");
    EXPECT_TRUE(reader.cache().map.empty());
    StatusStore next;
    setThree(next);
    ASSERT_TRUE(PublishStatusMap(next));
    EXPECT_STREQ(reader.QueryPathStatus(u"c:\\sync\\c.pdf"), "failed");
    for (const int end : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(end);
}
#endif

}  // namespace
}  // namespace iw::overlay
