// A download writes into the watched sync folder. The real folder watcher runs over the world's
// sync root: none of the engine's own writes may reach the change intake (they would come back
// as local changes), while a write of the user's own does.

#include "engine_fixture.h"

#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "test_support/wait_until.h"

#include <QDeadlineTimer>
#include <QFile>

#include <filesystem>
#include <functional>

namespace iw::file_sync::test {
namespace {

using iw::test::runTask;

void writeAsUser(SyncWorld& world, const QString& path, const QByteArray& bytes) {
    QFile file(world.local().diskPath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class DownloadWatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileWatchEventFilter::instance().clear();
        service().setHandOver([this](const WatchEvent& event) { handed.push_back(event); });
        runTask(service().start());
        ASSERT_TRUE(service().watchRoot());
        ASSERT_TRUE(iw::test::waitUntil([] { return DirectoryWatchService::instance().watchesReady(); }));
        world->clock().advance(std::chrono::milliseconds(1001));
    }
    void TearDown() override {
        runTask(service().stop());
        service().setHandOver({});
        FileWatchEventFilter::instance().clear();
        EngineTest::TearDown();
    }
    static DirectoryWatchService& service() { return DirectoryWatchService::instance(); }

    // Lets the raw notifications arrive (real time), then every window of the watcher pass.
    void settle() {
        QDeadlineTimer arrival(std::chrono::milliseconds(300));
        iw::test::waitUntil([&] { return arrival.hasExpired(); });
        for (int i = 0; i < 6; ++i) {
            world->clock().advance(std::chrono::milliseconds(500));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    std::vector<WatchEvent> handed;
};

TEST_F(DownloadWatchTest, ACloudDownloadHandsNothingToTheIntakeAndAUserWriteDoes) {
    world->runCloud(world->cloud().write("Note\\b.note", "bbb"));
    settle();
    EXPECT_EQ(world->local().read("Note\\b.note"), QByteArray("bbb"));
    EXPECT_TRUE(handed.empty()) << handed.front().toString().toStdString();

    // The watch was live all along: the user's own write is handed over.
    QFile user(world->local().diskPath("Note\\c.note"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("c");
    user.close();
    settle();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front(), WatchEvent::create(QStringLiteral("Note\\c.note"), false));
}

// The download takes its announcements back once its rename is done: the user's own create or
// move of the same path, well within the minute they would have lasted, reaches the intake.
TEST_F(DownloadWatchTest, AUsersChangeOfAPathJustDownloadedIsHandedOver) {
    struct Row {
        const char* scenario;
        const char* path;                         // what the cloud brings down
        std::function<void(SyncWorld&)> prepare;  // the user's steps before the change
        std::function<void(SyncWorld&)> change;   // the change the intake must get
        WatchEvent expected;
    };
    const Row rows[] = {
        {"moves a file of their own onto it", "Note\\b.note",
         [](SyncWorld& w) { writeAsUser(w, "Note\\own.note", "own"); },
         [](SyncWorld& w) {
             std::filesystem::rename(w.local().diskPath("Note\\own.note").toStdString(), w.local().diskPath("Note\\b.note").toStdString());
         },
         WatchEvent::move(QStringLiteral("Note\\own.note"), QStringLiteral("Note\\b.note"), false)},
        {"deletes it and writes it anew", "Note\\d.note",
         [](SyncWorld& w) { ASSERT_TRUE(QFile::remove(w.local().diskPath("Note\\d.note"))); },
         [](SyncWorld& w) { writeAsUser(w, "Note\\d.note", "mine"); },
         WatchEvent::create(QStringLiteral("Note\\d.note"), false)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scenario);
        world->runCloud(world->cloud().write(row.path, "cloud"));
        settle();
        row.prepare(*world);
        settle();
        handed.clear();
        row.change(*world);
        settle();
        EXPECT_EQ(handed, std::vector<WatchEvent>{row.expected});
    }
    EXPECT_EQ(FileWatchEventFilter::instance().size(), 0u);
}

}  // namespace
}  // namespace iw::file_sync::test
