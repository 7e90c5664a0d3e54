// A download's progress as the listener sees it: the task thins the reports of its transfer to
// one per 200 ms of the clock and always passes the last one.

#include "engine_fixture.h"

#include "new_sync/net/cloud_mgr.h"

namespace iw::file_sync::test {
namespace {

// The real download from the fake cloud, its progress then reported in one step per byte, 2 ms of
// the world's fake clock apart.
class SteppedProgressCloudMgr final : public CloudMgr {
public:
    explicit SteppedProgressCloudMgr(iw::test::FakeClock& clock) : CloudMgr([] { return QStringLiteral("code-1"); }), clock_(clock) {}

    QCoro::Task<CloudResult> downLoadById(QString serverId, QString tempPath, http::ProgressCallback progress) override {
        QCoro::Task<CloudResult> downloading = CloudMgr::downLoadById(serverId, tempPath, [](qint64, qint64) {});
        const CloudResult downloaded = co_await std::move(downloading);
        const qint64 total = QFileInfo(tempPath).size();
        for (qint64 received = 1; received <= total; ++received) {
            clock_.advance(std::chrono::milliseconds(2));
            progress(received, total);
        }
        co_return downloaded;
    }

private:
    iw::test::FakeClock& clock_;
};

class DownloadProgressTest : public EngineTest {};

TEST_F(DownloadProgressTest, AThousandStepsOverTwoSecondsGiveAtMostElevenReportsTheLastComplete) {
    const QByteArray bytes(1000, 'p');
    CloudResult entry;
    entry.serverId = world->cloud().write("Note\\p.note", bytes);
    TaskContext context = world->newContext();
    context.cloudMgr = std::make_shared<SteppedProgressCloudMgr>(world->clock());
    world->runQueued(PathCloudResult::createTask(entry, context));
    EXPECT_EQ(world->local().read("Note\\p.note"), bytes);
    std::vector<std::pair<qint64, qint64>> reports;  // of the download; a start without a byte count is -1
    for (const auto& report : world->listener()->operations) {
        if (report.operation.operationType() == OperationType::download && report.progress >= 0) {
            reports.emplace_back(report.progress, report.max);
        }
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_LE(reports.size(), 11u);
    EXPECT_EQ(reports.back(), std::make_pair(qint64{1000}, qint64{1000}));
}

}  // namespace
}  // namespace iw::file_sync::test
