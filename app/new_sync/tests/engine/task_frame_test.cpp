// The single-file task's frame: a plan's steps run in order and a throwing step ends the task;
// cancellation before the start and while queued.

#include "engine_fixture.h"

namespace iw::file_sync::test {
namespace {

using TaskFrameTest = EngineTest;

// A task over a record and a cloud entry given by the test, whose actions only note their call.
class SpyTask final : public SingleSyncTask {
public:
    SpyTask(const TaskContext& context, SyncRecord record, CloudResult entry, QStringList& calls, QString failing)
        : SingleSyncTask(context.cloudMgr, context.store, context.listing, context.listener, context.callback),
          given_(std::move(record)),
          entry_(std::move(entry)),
          calls_(calls),
          failing_(std::move(failing)) {}
    QString typeName() const override { return QStringLiteral("SpyTask"); }

protected:
    QCoro::Task<> initData() override {
        record_ = given_;
        cloudEntry_ = entry_;
        co_return;
    }
    QCoro::Task<> _moveAndMove() override {
        note(QStringLiteral("moveAndMove"));
        co_return;
    }
    QCoro::Task<> runNestedCloudTask(QString serverId) override {
        note(QStringLiteral("nested ") + serverId);
        co_return;
    }

private:
    void note(const QString& call) {
        calls_ << call;
        if (call == failing_) throw SyncException(ErrorCode::NETWORK);
    }
    SyncRecord given_;
    CloudResult entry_;
    QStringList& calls_;
    QString failing_;
};

TEST_F(TaskFrameTest, ExecuteRunsThePlanInOrderAndAThrowingStepEndsTheTask) {
    // Moved locally (a missing file is never modified), moved and modified in the cloud.
    SyncRecord record;
    record.path = QStringLiteral("Note\\b.note");
    record.lastPath = QStringLiteral("Note\\a.note");
    record.serverId = QStringLiteral("7");
    record.lastMd5 = QStringLiteral("aaa");
    const CloudResult entry{QStringLiteral("7"), QStringLiteral("Note\\c.note"), QStringLiteral("c.note"), QStringLiteral("bbb"), 3, true};
    struct Row {
        const char* failing;
        QStringList calls;
        bool fails;
    } rows[] = {
        {"", {"moveAndMove", "nested 7"}, false},
        {"moveAndMove", {"moveAndMove"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        QStringList calls;
        auto task = std::make_shared<SpyTask>(world->newContext(), record, entry, calls, QString::fromLatin1(row.failing));
        if (row.fails) EXPECT_THROW(iw::test::runTask(task->run()), SyncException);
        else iw::test::runTask(task->run());
        EXPECT_EQ(calls, row.calls);
        EXPECT_TRUE(task->isFinished());
        const auto scans = world->listener()->reportsOf(OperationType::scanFile);
        ASSERT_GE(scans.size(), 2u);
        EXPECT_EQ(scans.back().progress, 1);
    }
}

TEST_F(TaskFrameTest, Cancellation) {
    // Before the start: the finished signal completes at once.
    world->local().mkdir("Note\\F");
    auto early = FileSyncDataExt::createTask(*world->recordOf("Note\\F"), world->newContext());
    early->cancel();
    EXPECT_TRUE(early->isFinished());
    EXPECT_EQ(world->statuses(), std::vector<S>({S::auto_canceled}));

    // Queued all the same: it loads its data, reports canceled after classifying, and changes
    // nothing in the cloud; the queue reports nothing more.
    world->statuses().clear();
    auto queued = FileSyncDataExt::createTask(*world->recordOf("Note\\F"), world->newContext());
    queued->cancel();
    world->runQueued(queued);
    EXPECT_EQ(world->statuses(), std::vector<S>({S::auto_canceled, S::auto_running, S::auto_canceled}));
    EXPECT_TRUE(mutatingRequests().isEmpty());
    EXPECT_TRUE(world->cloud().idOf("Note\\F").isEmpty());
    EXPECT_FALSE(hasSyncRecord(*world->recordOf("Note\\F")));
}

}  // namespace
}  // namespace iw::file_sync::test
