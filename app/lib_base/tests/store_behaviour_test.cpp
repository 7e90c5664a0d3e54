// How a store's writes, listeners and saves behave, one named scenario per row.

#include "store_fixture.h"

#include <future>
#include <mutex>

namespace iw::test {
namespace {

// Runs a table of small scenarios, each against one encrypted store opened in a temporary folder.
// A row is a lambda that gets the store and the location of its files, writes, listens or erases,
// and then checks the listener calls, the map in memory or the files on disk. Saves run on a
// worker thread after the write has returned, so a row that wants the saved files waits for the
// save, and rows that watch saves share data with the save probe under a mutex.
const QString name = QStringLiteral("settings");

// Records the stages of every save the worker runs.
class SaveRecorder {
public:
    // The probe runs on the worker while the test reads from its own thread, hence the mutex. It
    // holds a pointer to this object and stays installed until the teardown clears it, so saves
    // have to be waited for before the recorder goes out of scope. Returning true lets a save go
    // on.
    SaveRecorder() {
        store_file::setSaveProbeForTests([this](store_file::SaveStage stage, const QString&) {
            std::lock_guard lock(mutex_);
            if (stage == store_file::SaveStage::begin) stages_ << QStringLiteral("begin");
            if (stage == store_file::SaveStage::end) stages_ << QStringLiteral("end");
            return true;
        });
    }
    QStringList stages() const {
        std::lock_guard lock(mutex_);
        return stages_;
    }

private:
    mutable std::mutex mutex_;
    QStringList stages_;
};

// Reads the store file afresh, past the store object, so a check sees what a save has written and
// not the map in memory.
StoreJson onDisk(const store_file::Location& location) {
    return store_file::readFile(location.storePath(), keyFor(testPassword)).map;
}

struct StoreScenario {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(KeyValueStore& store, const store_file::Location& location)> run;
};

const StoreScenario storeScenarios[] = {
    {"SameValueTwiceCallsTheListenerTwice",
     [](KeyValueStore& store, const store_file::Location&) {
         int calls = 0;
         store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { ++calls; });
         store.write(QStringLiteral("k"), 1);
         // A write is not compared with the value already held, so writing 1 over 1 still makes
         // the second call.
         store.write(QStringLiteral("k"), 1);
         EXPECT_EQ(calls, 2);
     }},
    {"ListenerRunsBeforeTheWritersNextStatementInRegistrationOrder",
     [](KeyValueStore& store, const store_file::Location&) {
         QStringList heard;
         store.listenKey(QStringLiteral("k"), [&](const StoreJson& v) { heard << "first " + QString::number(v.get<int>()); });
         store.listenKey(QStringLiteral("k"), [&](const StoreJson& v) { heard << "second " + QString::number(v.get<int>()); });
         store.listenKey(QStringLiteral("other"), [&](const StoreJson&) { heard << "other"; });
         // No turn of the event loop lies between this write and the check, so both listeners must
         // have run inside the write.
         store.write(QStringLiteral("k"), 5);
         EXPECT_EQ(heard, (QStringList{"first 5", "second 5"}));
         EXPECT_EQ(store.read(QStringLiteral("k")), 5);
     }},
    {"AbsentIsHeardAndRemovesTheKey",
     [](KeyValueStore& store, const store_file::Location&) {
         std::vector<StoreJson> heard;
         store.write(QStringLiteral("k"), "v");
         store.listenKey(QStringLiteral("k"), [&](const StoreJson& v) { heard.push_back(v); });
         store.remove(QStringLiteral("k"));
         ASSERT_EQ(heard.size(), 1u);
         EXPECT_TRUE(heard[0].is_null());
         // Reading an absent key also gives null, so it takes the snapshot to tell a removed key
         // from one that holds null.
         EXPECT_FALSE(store.snapshot().contains("k"));
     }},
    {"EraseTellsNoListener",
     [](KeyValueStore& store, const store_file::Location& location) {
         int calls = 0;
         store.write(QStringLiteral("k"), "v");
         store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { ++calls; });
         runTask(store.erase().wait());
         EXPECT_EQ(calls, 0);
         EXPECT_TRUE(store.read(QStringLiteral("k")).is_null());
         EXPECT_EQ(onDisk(location), StoreJson::object());
     }},
    {"ARemovedListenerIsNotCalled",
     [](KeyValueStore& store, const store_file::Location&) {
         int kept = 0, removed = 0;
         auto remove = store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { ++removed; });
         store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { ++kept; });
         remove();
         // The second call has nothing left to remove and must not take the other listener off the
         // same key.
         remove();
         store.write(QStringLiteral("k"), 1);
         EXPECT_EQ(removed, 0);
         EXPECT_EQ(kept, 1);
     }},
    {"AListenerRemovedByAnEarlierOneIsSkipped",
     [](KeyValueStore& store, const store_file::Location&) {
         int second = 0;
         // The first listener captures this by reference and it is filled only after that listener
         // is registered, so the write must come last. The second listener is then removed in the
         // middle of the round of calls it was due in.
         KeyValueStore::RemoveListener removeSecond;
         store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { removeSecond(); });
         removeSecond = store.listenKey(QStringLiteral("k"), [&](const StoreJson&) { ++second; });
         store.write(QStringLiteral("k"), 1);
         EXPECT_EQ(second, 0);
     }},
    {"TenWritesInOneTurnMakeOneSaveHoldingAllTen",
     [](KeyValueStore& store, const store_file::Location& location) {
         SaveRecorder recorder;
         // The loop gives the event loop no turn, so the save asked for by the first write has not
         // started when the tenth arrives and takes k0 to k9 together.
         for (int i = 0; i < 10; ++i) store.write(QStringLiteral("k%1").arg(i), i);
         runTask(store.lastSave().wait());
         EXPECT_EQ(recorder.stages(), (QStringList{"begin", "end"}));
         EXPECT_EQ(onDisk(location).size(), 10u);
     }},
    {"AWriteDuringASaveGoesIntoTheNextAndSavesNeverOverlap",
     [](KeyValueStore& store, const store_file::Location& location) {
         QStringList stages;
         std::vector<StoreJson> savedMaps;
         std::mutex mutex;
         std::promise<void> entered, release;
         std::shared_future<void> released = release.get_future().share();
         bool first = true;
         store_file::setSaveProbeForTests([&](store_file::SaveStage stage, const QString&) {
             std::unique_lock lock(mutex);
             if (stage == store_file::SaveStage::begin) stages << "begin";
             if (stage == store_file::SaveStage::end) savedMaps.push_back(onDisk(location));
             if (stage == store_file::SaveStage::end) stages << "end";
             if (stage == store_file::SaveStage::begin && first) {
                 first = false;
                 // The flag is cleared first so that only the first save stops here; setting the
                 // promise twice would throw. The lock is given up before the wait so that a save
                 // overlapping this one could still record its begin.
                 lock.unlock();
                 entered.set_value();
                 released.wait();
             }
             return true;
         });
         StoreSave firstSave = store.write(QStringLiteral("a"), 1);
         QCoreApplication::sendPostedEvents();  // the save starts on the next turn of the loop
         entered.get_future().wait();           // and is now on the worker
         StoreSave secondSave = store.write(QStringLiteral("b"), 2);
         release.set_value();
         runTask(firstSave.wait());
         runTask(secondSave.wait());
         std::lock_guard lock(mutex);
         // Overlapping saves would show as two begins in a row.
         EXPECT_EQ(stages, (QStringList{"begin", "end", "begin", "end"}));
         ASSERT_EQ(savedMaps.size(), 2u);
         EXPECT_EQ(savedMaps[0], (StoreJson{{"a", 1}})) << "the first save took its copy before b";
         EXPECT_EQ(savedMaps[1], (StoreJson{{"a", 1}, {"b", 2}}));
     }},
    {"AwaitingAWriteWaitsForItsFiles",
     [](KeyValueStore& store, const store_file::Location& location) {
         StoreSave save = store.write(QStringLiteral("k"), "v");
         EXPECT_FALSE(onDisk(location).contains("k")) << "the save runs later";
         runTask(save.wait());
         EXPECT_EQ(onDisk(location), (StoreJson{{"k", "v"}}));
         EXPECT_EQ(store_file::readFile(location.backupPath(), keyFor(testPassword)).map, (StoreJson{{"k", "v"}}));
     }},
    {"OpeningTheSameNameTwiceGivesTheSameObject",
     [](KeyValueStore& store, const store_file::Location& location) {
         // Folder and password differ from those of the open store, yet the name alone decides
         // which object comes back.
         auto again = openStore(name, location.folder + QStringLiteral("/elsewhere"), QStringLiteral("other"));
         EXPECT_EQ(again.get(), &store);
     }},
};

// GoogleTest finds this by its argument type and prints the row's name instead of the struct's raw
// bytes.
void PrintTo(const StoreScenario& scenario, std::ostream* out) { *out << scenario.name; }

class StoreBehaviour : public StoreTest, public ::testing::WithParamInterface<StoreScenario> {};

TEST_P(StoreBehaviour, Scenario) {
    auto store = openStore(name, dir.path(), testPassword);
    GetParam().run(*store, location(name));
    // Some rows write without waiting, so the last save is waited for here, before the teardown
    // and the removal of the folder.
    runTask(store->lastSave().wait());
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreBehaviour, ::testing::ValuesIn(storeScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, TwoOpeningsAtOnceLoadOnceAndShareTheStore) {
    auto first = KeyValueStore::open(name, dir.path(), testPassword);
    // Called before the first opening is awaited, so both are under way together.
    auto second = KeyValueStore::open(name, dir.path(), testPassword);
    EXPECT_EQ(runTask(std::move(first)).get(), runTask(std::move(second)).get());
}

}  // namespace
}  // namespace iw::test
