// The offline data merge offer over real "default" and user app databases, an in-memory to-do
// store and a fake clock.

#include "shell_fixture.h"

#include "calendar/todo_events.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/ui/message_dialog.h"
#include "test_support/qt_printers.h"
#include "util/unlogin_data_util.h"

#include <QAbstractButton>
#include <QLabel>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

using calendar::TodoTask;
using calendar::TodoTaskGroup;

// One to-do database per user id, in memory; closes are counted.
struct MemoryTodoStore final : calendar::TodoStore {
    struct Data {
        std::vector<TodoTaskGroup> groups;
        std::vector<TodoTask> tasks;
        int closes = 0;
    };
    struct Database final : calendar::TodoDatabase {
        std::shared_ptr<Data> data;
        explicit Database(std::shared_ptr<Data> d) : data(std::move(d)) {}
        QCoro::Task<std::vector<TodoTaskGroup>> getAllTaskGroup() override {
            std::vector<TodoTaskGroup> copy = data->groups;
            co_return copy;
        }
        QCoro::Task<std::vector<TodoTask>> getAllTasks() override {
            std::vector<TodoTask> copy = data->tasks;
            co_return copy;
        }
        QCoro::Task<> deleteAllTaskGroups() override {
            data->groups.clear();
            co_return;
        }
        QCoro::Task<> deleteAllTasks() override {
            data->tasks.clear();
            co_return;
        }
        QCoro::Task<> close() override {
            ++data->closes;
            co_return;
        }
    };

    std::shared_ptr<Data> offline = std::make_shared<Data>();
    Data current;
    std::shared_ptr<calendar::TodoDatabase> open(const QString&) override { return std::make_shared<Database>(offline); }
    QCoro::Task<> addTasks(std::vector<TodoTask> tasks) override {
        current.tasks.insert(current.tasks.end(), tasks.begin(), tasks.end());
        co_return;
    }
    QCoro::Task<> addTaskGroup(std::vector<TodoTaskGroup> groups) override {
        current.groups.insert(current.groups.end(), groups.begin(), groups.end());
        co_return;
    }
};

db::KnowledgeCompanion entry(const QString& identifier, const QString& content) {
    const TimePoint now = clock().now();
    db::KnowledgeInsertOptions options;
    options.metadata = std::optional<QString>(QStringLiteral("{\"unique_identifier\":\"%1\"}").arg(identifier));
    return db::KnowledgeCompanion::insert(content, QStringLiteral("base-1"), 1, QStringLiteral("md5"), db::KnowledgeRecordState::added,
                                          db::KnowledgeSyncStatus::unsynced, now, now, options);
}

// The offline digests as start-up reads them, unless the seam says the read fails.
QCoro::Task<shell::OfflineKnowledge> readOrFail(const bool* fail, const db::AppDatabase& offline) {
    if (*fail) throw IwError(QStringLiteral("cannot read the offline digests"));
    QCoro::Task<shell::OfflineKnowledge> read = shell::MergeDataUtil::standardSources().readKnowledge(offline);
    co_return co_await std::move(read);
}

struct Outcome {
    bool done = false;
    std::optional<QString> error;
};

class MergeOfferTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        todo_ = std::make_shared<MemoryTodoStore>();
        MergeSources sources{todo_, testDatabaseSettings(),
                             [this](const db::AppDatabase& offline) { return readOrFail(&failRead_, offline); }};
        shell::MergeDataUtil::setSources(sources);
        events_ = calendar::todoEventBus().on<calendar::TodoMainEvent>([this](const calendar::TodoMainEvent& event) {
            events_Seen << (event.action == calendar::TodoAction::loadTaskData ? QStringLiteral("load") : QStringLiteral("sync"));
        });
    }
    void TearDown() override {
        shell::MergeDataUtil::setSources(shell::MergeDataUtil::standardSources());
        ShellFixture::TearDown();
    }
    using MergeSources = shell::MergeSources;

    // Writes two digests and their base into the signed-out user's database.
    void writeOfflineDigests() {
        db::AppDatabase offline(QStringLiteral("default"), testDatabaseSettings());
        const TimePoint now = clock().now();
        runTask(db::insertRows<db::KnowledgeBaseTable>(
            offline.executor(), std::vector<db::KnowledgeBaseCompanion>{db::KnowledgeBaseCompanion::insert(
                                    QStringLiteral("base-1"), QStringLiteral("Reading"), QStringLiteral("md5"), std::nullopt,
                                    db::KnowledgeRecordState::added, db::KnowledgeSyncStatus::unsynced, now, now)}));
        runTask(db::insertRows<db::KnowledgeTable>(offline.executor(), std::vector<db::KnowledgeCompanion>{
                                                                            entry(QStringLiteral("u-1"), QStringLiteral("first")),
                                                                            entry(QStringLiteral("u-2"), QStringLiteral("second"))}));
        runTask(offline.close());
    }
    std::shared_ptr<Outcome> offer() {
        auto outcome = std::make_shared<Outcome>();
        tasks_.push_back(run(outcome));
        settle();
        return outcome;
    }
    static QCoro::Task<> run(std::shared_ptr<Outcome> outcome) {
        try {
            co_await shell::MergeDataUtil::showMergeDialog();
        } catch (const std::exception& error) {
            outcome->error = QString::fromUtf8(error.what());
        }
        outcome->done = true;
    }
    ui::MessageDialog* dialog() const { return app_.window()->findChild<ui::MessageDialog*>(); }
    void press(bool merge) {
        auto* button = static_cast<QAbstractButton*>(merge ? dialog()->confirmButton() : dialog()->cancelButton());
        button->click();
    }
    std::vector<db::KnowledgeData> entriesOf(const QString& user) {
        db::AppDatabase database(user, testDatabaseSettings());
        auto entries = runTask(database.getAllPoint());
        runTask(database.close());
        return entries;
    }

    std::shared_ptr<MemoryTodoStore> todo_;
    bool failRead_ = false;
    Subscription events_;
    QStringList events_Seen;
    std::vector<QCoro::Task<>> tasks_;
};

TEST_F(MergeOfferTest, NothingToOfferWhenSignedOutOrOfferedOrEmpty) {
    todo_->offline->tasks = {TodoTask{QStringLiteral("t1"), QStringLiteral("Buy ink"), QString(), false}};
    startApp(false);
    auto signedOut = offer();
    clock_.advance(3s);
    settle();
    EXPECT_TRUE(signedOut->done);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(todo_->offline->closes, 0) << "nothing was opened";

    // Signed in and offered already.
    TearDown();
    SetUp();
    startApp(true);
    auto offered = offer();
    EXPECT_TRUE(offered->done);

    // Signed in, no offline data: recorded as offered, no tab switch, no dialog.
    todo_->offline->tasks.clear();
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    home()->updateTabIndex(2);
    auto empty = offer();
    clock_.advance(2s);
    settleUntil([&] { return empty->done; });
    EXPECT_EQ(empty->error, std::nullopt);
    EXPECT_EQ(stores_->auth->mergeTodo(), true);
    EXPECT_EQ(home()->tabIndex(), 2);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(todo_->offline->closes, 1);
}

TEST_F(MergeOfferTest, CancelKeepsTheOfflineDataAndIsNotAskedAgain) {
    startApp(true);
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    todo_->offline->tasks = {TodoTask{QStringLiteral("t1"), QStringLiteral("Buy ink"), QString(), false}};
    auto first = offer();
    clock_.advance(1999ms);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    clock_.advance(1ms);
    settleUntil([&] { return dialog() != nullptr; });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(home()->tabIndex(), 1);
    EXPECT_EQ(dialog()->titleLabel()->text(), QStringLiteral("Prompt"));
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("mergeHint"))->text(), QStringLiteral("Merge To-Do and Digest offline data"));
    EXPECT_EQ(static_cast<QAbstractButton*>(dialog()->confirmButton())->text(), QStringLiteral("Merge"));
    EXPECT_EQ(static_cast<QAbstractButton*>(dialog()->cancelButton())->text(), QStringLiteral("Cancel"));
    dialog()->adjustSize();
    saveScreenshot(dialog(), QStringLiteral("merge_dialog"));
    press(false);
    settleUntil([&] { return first->done; });
    EXPECT_EQ(todo_->offline->tasks.size(), 1u);
    EXPECT_TRUE(todo_->current.tasks.empty());
    auto second = offer();
    EXPECT_TRUE(second->done) << "offered once per sign-in";
}

TEST_F(MergeOfferTest, MergeMovesTasksGroupsAndDigestsIntoTheAccount) {
    writeOfflineDigests();
    startApp(true);
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    todo_->offline->tasks = {TodoTask{"t1", "Buy ink", "g1", false}, TodoTask{"t2", "Call", "g1", true}, TodoTask{"t3", "Read", "g1", false}};
    todo_->offline->groups = {TodoTaskGroup{"g1", "Home"}};
    auto merged = offer();
    clock_.advance(2s);
    settleUntil([&] { return dialog() != nullptr; });
    ASSERT_NE(dialog(), nullptr);
    press(true);
    settleUntil([&] { return merged->done; });
    EXPECT_EQ(merged->error, std::nullopt);
    EXPECT_EQ(todo_->current.tasks.size(), 3u);
    EXPECT_EQ(todo_->current.tasks[1], (TodoTask{"t2", "Call", "g1", true}));
    EXPECT_EQ(todo_->current.groups, (std::vector<TodoTaskGroup>{TodoTaskGroup{"g1", "Home"}}));
    EXPECT_TRUE(todo_->offline->tasks.empty());
    EXPECT_TRUE(todo_->offline->groups.empty());
    EXPECT_EQ(todo_->offline->closes, 1);
    EXPECT_EQ(events_Seen, (QStringList{"load", "load", "sync"}));
    // The account's database holds the digests with their identifiers; the offline one none.
    const auto& registered = DependencyRegistry::instance().find<db::AppDatabase>();
    const auto moved = runTask(registered->getAllPoint());
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_TRUE(moved[0].metadata->contains("u-1"));
    EXPECT_TRUE(moved[1].metadata->contains("u-2"));
    EXPECT_EQ(runTask(registered->getAllBase()).size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(applicationSupportDir() + "/42/en_inkwarden.db"));
    EXPECT_TRUE(entriesOf(QStringLiteral("default")).empty());
}

TEST_F(MergeOfferTest, AReadFailureClosesBothOfflineStoresAndPassesOn) {
    startApp(true);
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    failRead_ = true;
    auto failed = offer();
    clock_.advance(2s);
    settleUntil([&] { return failed->done; });
    EXPECT_EQ(failed->error, QStringLiteral("cannot read the offline digests"));
    EXPECT_EQ(todo_->offline->closes, 1);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace iw::test
