// The knowledge sync manager over an engine on a fake push socket: the change notices it sends
// (and its pauses), its life cycle across init, dispose and reinitialize, and its status texts.

#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "lib_base/translation.h"

#include "test_support/fake_push_socket_client.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

using iw::test::FakePushSocketClient;
using iw::test::runTask;
using sync_base::SyncMessage;
using sync_base::SyncStatus;

// Pauses and change events go into one log, so a test compares not only which ones occurred but
// also how they alternate.
class KnowledgeSyncManagerTest : public ::testing::Test {
protected:
    // The engine is passed as a factory because reinitialize needs a second one; each engine built
    // here shares the fixture's socket client. The functions capture the fixture, so a manager
    // must not outlive it.
    std::unique_ptr<KnowledgeSyncManager> makeManager() {
        return std::make_unique<KnowledgeSyncManager>(KnowledgeSyncManager::Collaborators{
            .makeEngine = [this] { return std::make_unique<sync_base::SyncEngine>(client); },
            // The fake pause lets the events sent so far arrive, then marks itself.
            .pause = [this](std::chrono::milliseconds pause) -> QCoro::Task<> {
                // Events arrive through the event loop. Without this call the pause would be
                // logged ahead of the ten events that were sent before it.
                QCoreApplication::processEvents();
                log.append(QStringLiteral("pause %1").arg(pause.count()));
                co_return;
            },
            .parseError = [](const std::exception_ptr&) { return sync_base::ErrorState{QStringLiteral("detail")}; },
        });
    }
    // Every change event the entry handler sends, as "<operation> <id>".
    void record(KnowledgeSyncManager& manager) {
        // The subscription is kept in the fixture, so recording a new manager replaces the earlier
        // one. Ids are read as JSON strings, and a numeric id would throw here.
        subscription = manager.knowledgeChanges().listen([this](const sync_base::DataChangeEvent& event) {
            log.append(sync_base::syncOperationText(event.operation) + QLatin1Char(' ') + QString::fromStdString(event.entityId.get<std::string>()));
        });
    }
    void settle() {
        // Several rounds, because handling one event may post another.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    FakePushSocketClient client;
    QStringList log;
    BroadcastSubscription subscription;
};

// Builds the log for ids 1 to count. A count of 11 with a pause after 10 gives ten deletes, "pause
// 10", then the delete of 11; the 10 in the pause text is its length in milliseconds, not an id.
QStringList expectedLog(int count, std::vector<int> pausesAfter) {
    QStringList expected;
    for (int id = 1; id <= count; ++id) {
        expected.append(QStringLiteral("SyncOperation.delete %1").arg(id));
        if (std::ranges::find(pausesAfter, id) != pausesAfter.end()) expected.append(QStringLiteral("pause 10"));
    }
    return expected;
}

TEST_F(KnowledgeSyncManagerTest, IdListsGoOutAsDeletesWithAPauseAfterEveryTenthWhenMoreFollow) {
    struct Case {
        int count;
        std::vector<int> pausesAfter;
    };
    // 10 and 11 are the two sides of the limit: after the tenth id a pause comes only if an
    // eleventh follows. 25 ids pause after 10 and 20 but not at the end, and an empty list logs
    // nothing.
    for (const Case& c : {Case{0, {}}, Case{10, {}}, Case{11, {10}}, Case{25, {10, 20}}}) {
        SCOPED_TRACE(c.count);
        log.clear();
        const std::unique_ptr<KnowledgeSyncManager> manager = makeManager();
        record(*manager);
        std::vector<std::int64_t> ids;
        for (int id = 1; id <= c.count; ++id) ids.push_back(id);
        runTask(manager->_notifyKnowledgeChangesWithDelay(ids));
        settle();
        EXPECT_EQ(log, expectedLog(c.count, c.pausesAfter));
    }
}

TEST_F(KnowledgeSyncManagerTest, AListWithUpdateStillSendsDeletesAndOtherValuesAreIgnored) {
    const std::unique_ptr<KnowledgeSyncManager> manager = makeManager();
    record(*manager);
    // For a list the operation passed in is not used: both ids go out as deletes.
    manager->notifyLocalKnowledgeChange(Json::array({3, 4}), SyncOperation::update);
    manager->notifyLocalKnowledgeChange(Json("x"), SyncOperation::update);
    // One value that is not a number discards the whole list, so not even 5 is sent.
    manager->notifyLocalKnowledgeChange(Json::array({5, "y"}), SyncOperation::update);
    // A single number, unlike a list, keeps the operation it was given.
    manager->notifyLocalKnowledgeChange(Json(7), SyncOperation::create);
    // A change to a base does not appear among the entry changes recorded here.
    manager->notifyLocalBaseChange(9, SyncOperation::update);
    settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("SyncOperation.delete 3"), QStringLiteral("SyncOperation.delete 4"),
                                QStringLiteral("SyncOperation.create 7")}));
}

TEST_F(KnowledgeSyncManagerTest, InitTwiceKeepsTheEngineAndDisposeWhenNotInitialisedDoesNothing) {
    const std::unique_ptr<KnowledgeSyncManager> manager = makeManager();
    // The engine is there before the call to init below, which must therefore keep it and not
    // build another.
    sync_base::SyncEngine* first = manager->engine();
    manager->init();
    EXPECT_EQ(manager->engine(), first);
    manager->dispose();
    EXPECT_FALSE(manager->isInitialized());
    // A second dispose has nothing left to release and must return quietly.
    manager->dispose();
    EXPECT_FALSE(manager->isInitialized());
}

TEST_F(KnowledgeSyncManagerTest, AfterReinitializeEarlierListenersHearTheNewEngine) {
    const std::unique_ptr<KnowledgeSyncManager> manager = makeManager();
    std::vector<SyncMessage> heard;
    // Listens to the manager's own stream and is not renewed after the reinitialize, so the
    // manager has to pass the new engine's messages on to it.
    BroadcastSubscription listening = manager->statusStream().listen([&](const SyncMessage& message) { heard.push_back(message); });
    manager->engine()->statusStream().add(SyncMessage{SyncStatus::syncing, std::nullopt, nullptr, 40});
    settle();
    ASSERT_EQ(manager->lastMessage(), tr(QStringLiteral("file_explorer_sync_syncing")) + QStringLiteral(" 40%"));
    // Kept only to compare addresses. It is not followed after the reinitialize, when the engine
    // it points to may be gone.
    sync_base::SyncEngine* old = manager->engine();

    runTask(manager->reinitialize());
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_NE(manager->engine(), old);
    // The text from the old engine, syncing at 40%, is forgotten, and the status starts again at
    // idle.
    EXPECT_EQ(manager->lastMessage(), std::nullopt);
    EXPECT_EQ(manager->currentMessage().status, SyncStatus::idle);

    manager->engine()->statusStream().add(SyncMessage{SyncStatus::idle, std::nullopt, nullptr, std::nullopt});
    settle();
    // One message from each engine. The reinitialize itself added none.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(manager->lastMessage(), tr(QStringLiteral("file_explorer_sync_sync_success")));
}

TEST(KnowledgeSyncStatusText, FollowsTheMessage) {
    const auto parse = [](const std::exception_ptr&) { return sync_base::ErrorState{QStringLiteral("the detail")}; };
    struct Case {
        SyncMessage message;
        QString text;
    };
    // The error case needs a real exception, but its content does not matter: the parser above
    // ignores it and returns a fixed detail.
    const std::exception_ptr failure = std::make_exception_ptr(sync_base::SyncException(sync_base::ErrorCode::UNKNOWN));
    // An error adds the parsed detail on a second line. Syncing adds the percentage if there is
    // one; without one the text still ends in the separating space.
    for (const Case& c : {Case{{SyncStatus::error, std::nullopt, failure, std::nullopt}, tr(QStringLiteral("file_explorer_sync_sync_failed")) + QStringLiteral("\nthe detail")},
                          Case{{SyncStatus::idle, std::nullopt, nullptr, std::nullopt}, tr(QStringLiteral("file_explorer_sync_sync_success"))},
                          Case{{SyncStatus::syncing, std::nullopt, nullptr, 40}, tr(QStringLiteral("file_explorer_sync_syncing")) + QStringLiteral(" 40%")},
                          Case{{SyncStatus::syncing, std::nullopt, nullptr, std::nullopt}, tr(QStringLiteral("file_explorer_sync_syncing")) + QStringLiteral(" ")}}) {
        EXPECT_EQ(knowledgeSyncStatusText(c.message, parse), c.text);
    }
}

}  // namespace
}  // namespace iw::knowledge_base::test
