// The offline data merge offer over real "default" and user app and to-do databases and a
// fake clock.

#include "shell_fixture.h"

#include "calendar/common/event_bus_manager.h"
#include "calendar/data/calendar_database.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/ui/message_dialog.h"
#include "test_support/qt_printers.h"
#include "util/unlogin_data_util.h"

#include <QAbstractButton>
#include <QLabel>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

using calendar::TaskData;
using calendar::TaskGroupData;

// The fixed lastModified and the id left unset let rows be compared as whole values after a merge:
// the test takes over the id that the account's database assigned, and every other field must
// match.
TaskData taskRow(const char* taskId, const char* title, const char* group, bool completed) {
    TaskData row;
    row.taskId = QString::fromLatin1(taskId);
    row.title = QString::fromLatin1(title);
    row.taskListId = QString::fromLatin1(group);
    row.status = completed ? QStringLiteral("completed") : QStringLiteral("needsAction");
    row.lastModified = 1709629621000;
    return row;
}

TaskGroupData groupRow(const char* taskListId, const char* title) {
    TaskGroupData row;
    row.taskListId = QString::fromLatin1(taskListId);
    row.title = QString::fromLatin1(title);
    row.lastModified = row.createTime = 1709629621000;
    return row;
}

// The to-do rows of a user folder, read by our own database.
struct TodoRows {
    std::vector<TaskData> tasks;
    std::vector<TaskGroupData> groups;
};

// Opens a connection of its own and closes it before returning. SQLite removes the log only when
// the last connection closes, so a log found after this call points to one the program still
// holds.
TodoRows todoRowsOf(const QString& userFolder) {
    calendar::CalendarDatabase database(calendar::_openConnection(userFolder));
    TodoRows rows{runTask(database.getAllTasks()), runTask(database.getAllTaskGroup())};
    runTask(database.close());
    return rows;
}

void writeTodoRows(const QString& userFolder, std::vector<TaskData> tasks, std::vector<TaskGroupData> groups = {}) {
    calendar::CalendarDatabase database(calendar::_openConnection(userFolder));
    runTask(database.insertTasks(std::move(tasks)));
    runTask(database.insertTaskGroup(std::move(groups)));
    runTask(database.close());
}

void clearTodoRows(const QString& userFolder) {
    calendar::CalendarDatabase database(calendar::_openConnection(userFolder));
    runTask(database.deleteAllTasks());
    runTask(database.deleteAllTaskGroups());
    runTask(database.close());
}

// An open to-do database keeps its write-ahead log beside the file; closing folds it in and
// removes it.
bool todoLogLeftOpen(const QString& userFolder) {
    // False also comes back when the database was never opened, so the answer tells something only
    // after the program had reason to open it.
    return QFileInfo::exists(applicationSupportDir() + u'/' + userFolder + QStringLiteral("/en_calendar_db.sqlite-wal"));
}

// The identifier is pasted into the JSON unescaped, u-1 giving {"unique_identifier":"u-1"}, so it
// must hold no quote or backslash. The entry belongs to base-1, the base that writeOfflineDigests
// inserts.
db::KnowledgeCompanion entry(const QString& identifier, const QString& content) {
    const TimePoint now = clock().now();
    db::KnowledgeInsertOptions options;
    options.metadata = std::optional<QString>(QStringLiteral("{\"unique_identifier\":\"%1\"}").arg(identifier));
    return db::KnowledgeCompanion::insert(content, QStringLiteral("base-1"), 1, QStringLiteral("md5"), db::KnowledgeRecordState::added,
                                          db::KnowledgeSyncStatus::unsynced, now, now, options);
}

// The offline digests as start-up reads them, unless the seam says the read fails.
QCoro::Task<shell::OfflineKnowledge> readOrFail(const bool* fail, const db::AppDatabase& offline) {
    // The flag comes in by pointer and is read at each call, so a test may set it after SetUp has
    // installed this reader. The throw happens inside the coroutine and surfaces when the caller
    // awaits the task.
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
    // The base fixture comes up first, then two of the standard merge sources are replaced: the
    // database settings, and the digest reader, which gains a switch to fail. Events are noted in
    // the order they arrive, and anything but loadTaskData counts as sync.
    void SetUp() override {
        ShellFixture::SetUp();
        MergeSources sources = shell::MergeDataUtil::standardSources();
        sources.databaseSettings = testDatabaseSettings();
        sources.readKnowledge = [this](const db::AppDatabase& offline) { return readOrFail(&failRead_, offline); };
        shell::MergeDataUtil::setSources(sources);
        events_ = calendar::EventBusManager::eventBus().on<calendar::TodoMainEvent>([this](const calendar::TodoMainEvent& event) {
            events_Seen << (event.action == calendar::TodoMainEventAction::loadTaskData ? QStringLiteral("load") : QStringLiteral("sync"));
        });
    }
    // The sources are process-wide and hold a lambda that captures this fixture, so the standard
    // ones go back before anything is torn down; otherwise a later offer would read failRead_ of a
    // destroyed object.
    void TearDown() override {
        shell::MergeDataUtil::setSources(shell::MergeDataUtil::standardSources());
        ShellFixture::TearDown();
    }
    using MergeSources = shell::MergeSources;

    // Writes two digests and their base into the signed-out user's database.
    void writeOfflineDigests() {
        // Both digests point at base-1, so the base goes in first. The merge test expects them in
        // the account in this same order, u-1 before u-2.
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
    // Starts the offer without waiting for its end and lets it run up to its first timed wait. An
    // offer with nothing to wait for is already done on return, which the tests use to tell an
    // early way out from one that still needs the clock.
    std::shared_ptr<Outcome> offer() {
        auto outcome = std::make_shared<Outcome>();
        tasks_.push_back(run(outcome));
        settle();
        return outcome;
    }
    // Static, with the outcome taken by value: the coroutine frame then holds its own share and
    // can still write the result after offer has returned.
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

    bool failRead_ = false;
    Subscription events_;
    QStringList events_Seen;
    std::vector<QCoro::Task<>> tasks_;
};

TEST_F(MergeOfferTest, NothingToOfferWhenSignedOutOrOfferedOrEmpty) {
    // The row is there before start-up, so only the missing sign-in can explain that no dialog
    // comes. The 3 s stepped below exceed the 2 s after which a signed-in user sees it.
    writeTodoRows(QStringLiteral("default"), {taskRow("t1", "Buy ink", "g1", false)});
    startApp(false);
    auto signedOut = offer();
    clock_.advance(3s);
    settle();
    EXPECT_TRUE(signedOut->done);
    EXPECT_EQ(dialog(), nullptr);

    // Signed in and offered already.
    TearDown();
    // The fixture is rebuilt by hand to start the app again, now signed in; the framework's own
    // TearDown ends this second round. The offer finishes without a clock step.
    SetUp();
    startApp(true);
    auto offered = offer();
    EXPECT_TRUE(offered->done);

    // Signed in, no offline data: recorded as offered, no tab switch, no dialog.
    clearTodoRows(QStringLiteral("default"));
    // Removing the record lets the offer run again. Tab 2 is chosen because showing the dialog
    // switches to tab 1, so an unwanted switch would be seen.
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    home()->updateTabIndex(2);
    auto empty = offer();
    clock_.advance(2s);
    settleUntil([&] { return empty->done; });
    EXPECT_EQ(empty->error, std::nullopt);
    EXPECT_EQ(stores_->auth->mergeTodo(), true);
    EXPECT_EQ(home()->tabIndex(), 2);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(todoLogLeftOpen(QStringLiteral("default")));
}

TEST_F(MergeOfferTest, CancelKeepsTheOfflineDataAndIsNotAskedAgain) {
    startApp(true);
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    writeTodoRows(QStringLiteral("default"), {taskRow("t1", "Buy ink", "g1", false)});
    auto first = offer();
    // 1999 ms and then 1 ms pin the delay to 2 s: nothing shows one step before, and the dialog
    // follows at the exact time.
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
    // Cancel leaves the row in default and copies nothing to 42, the account's folder. The second
    // offer is done without a clock step, so cancelling counts as having been asked.
    EXPECT_EQ(todoRowsOf(QStringLiteral("default")).tasks.size(), 1u);
    EXPECT_TRUE(todoRowsOf(QStringLiteral("42")).tasks.empty());
    auto second = offer();
    EXPECT_TRUE(second->done) << "offered once per sign-in";
}

TEST_F(MergeOfferTest, MergeMovesTasksGroupsAndDigestsIntoTheAccount) {
    writeOfflineDigests();
    startApp(true);
    stores_->auth->userBox().remove(auth_keys::mergeTodo);
    const std::vector<TaskData> tasks{taskRow("t1", "Buy ink", "g1", false), taskRow("t2", "Call", "g1", true),
                                      taskRow("t3", "Read", "g1", false)};
    writeTodoRows(QStringLiteral("default"), tasks, {groupRow("g1", "Home")});
    auto merged = offer();
    clock_.advance(2s);
    settleUntil([&] { return dialog() != nullptr; });
    ASSERT_NE(dialog(), nullptr);
    press(true);
    // The knowledge merge pauses a millisecond after each entry.
    settleUntil([&] {
        // The clock moves inside the polled condition because a single larger step would release
        // only the pause already started, and the next entry's pause would then wait for ever.
        clock_.advance(1ms);
        return merged->done;
    });
    EXPECT_EQ(merged->error, std::nullopt);
    const TodoRows account = todoRowsOf(QStringLiteral("42"));
    ASSERT_EQ(account.tasks.size(), 3u);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        TaskData expected = tasks[i];
        expected.id = account.tasks[i].id;
        EXPECT_EQ(account.tasks[i], expected);
    }
    ASSERT_EQ(account.groups.size(), 1u);
    EXPECT_EQ(account.groups[0].title, QStringLiteral("Home"));
    const TodoRows offline = todoRowsOf(QStringLiteral("default"));
    EXPECT_TRUE(offline.tasks.empty());
    EXPECT_TRUE(offline.groups.empty());
    EXPECT_FALSE(todoLogLeftOpen(QStringLiteral("default")));
    settleUntil([&] { return events_Seen.size() == 3; });
    EXPECT_EQ(events_Seen, (QStringList{"load", "load", "sync"}));
    // The account's database holds the digests with their identifiers; the offline one none.
    const auto& registered = DependencyRegistry::instance().find<db::AppDatabase>();
    // Read through the registered database, so the test also shows that the program itself now
    // works on the account's. Two digests sharing base-1 must bring one base, not two.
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
    // Set after start-up and before the offer, so it is the offer's read that fails. The error
    // text must arrive just as readOrFail threw it, with no dialog shown and the to-do database
    // closed on the way out.
    failRead_ = true;
    writeTodoRows(QStringLiteral("default"), {taskRow("t1", "Buy ink", "g1", false)});
    auto failed = offer();
    clock_.advance(2s);
    settleUntil([&] { return failed->done; });
    EXPECT_EQ(failed->error, QStringLiteral("cannot read the offline digests"));
    EXPECT_FALSE(todoLogLeftOpen(QStringLiteral("default")));
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace iw::test
