// A download writes into the watched sync folder. The real folder watcher runs over the world's
// sync root: none of the engine's own writes may reach the change intake (they would come back
// as local changes), while a write of the user's own does.

#include "engine_fixture.h"

#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "test_support/wait_until.h"

#include <QDeadlineTimer>
#include <QFile>

namespace iw::file_sync::test {
namespace {

using iw::test::runTask;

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

}  // namespace
}  // namespace iw::file_sync::test
