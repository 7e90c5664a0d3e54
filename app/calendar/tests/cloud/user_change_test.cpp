// The to-do stack of the registry when the signed-in user changes, against the fake cloud: the
// sync stops before the database swap, the new user's database takes over, the automatic sync
// comes back a second later, and a run of the old user that was waiting at the cloud writes
// nothing into the new user's file.

#include "todo_records.h"

#include "../todo_screens.h"

#include "calendar/app/controllers/todo_controller.h"
#include "calendar/injection.h"
#include "core/app_paths.h"
#include "lib_base/settings_service.h"
#include "plugin_note/injection.h"

#include <QFileInfo>

namespace iw::calendar::test {
namespace {

class UserChangeTest : public TodoCloudTest {
protected:
    void SetUp() override {
        TodoCloudTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        // The to-do socket over the world's push client, so its starts and stops are counted.
        note::injection::locator().put(
            std::make_shared<SocketIODataSource>(std::make_unique<sync_base::SocketManager>(todoSocketEvent, push)));
        injection::init();
        signInAs(userId, token);
    }
    void TearDown() override {
        removeTodoScreens();
        DependencyRegistry::instance().remove<TodoController>({}, RemoveMode::force);
        waitUntil([] { return !note::injection::locator().isRegistered<DBRepository>(); });
        DependencyRegistry::instance().remove<TodoState>({}, RemoveMode::force);
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        TodoCloudTest::TearDown();
    }
    void signInAs(const QString& id, const std::string& userToken) {
        auth->setToken(QString::fromStdString(userToken));
        StoreJson user = StoreJson::object();
        user["userId"] = id.toLongLong();
        auth->userBox().write(auth_keys::user, user);
    }
    // A second user of the fake cloud: its id and token.
    std::pair<QString, std::string> anotherUser() {
        return cloud.withModel([](CloudModel& model) {
            CloudUser& user = model.addUser({.email = "b@b.c", .userName = "Bea"});
            return std::pair(QString::number(user.userId), model.issueToken(user.userId));
        });
    }
    // The automatic sync's subscriptions of the to-do event on the push socket.
    qsizetype subscribed() const { return push.calls.count(QStringLiteral("addEvent to-do")); }
    static QString databaseOf(const QString& id) { return applicationSupportDir() + u'/' + id + QStringLiteral("/en_calendar_db.sqlite"); }

    std::shared_ptr<SettingsService> settings;
};

TEST_F(UserChangeTest, TheSyncStopsBeforeTheSwapAndNothingOfTheOldRunReachesTheNewFile) {
    cloud.withModel([](CloudModel& model) { model.todo.tasks.push_back(serverTask(localTask(QStringLiteral("fromA"), std::nullopt, 5, true))); });
    const std::shared_ptr<TodoController> controller = TodoController::get();
    TodoAllController::get();
    ASSERT_TRUE(waitUntil([&] { return subscribed() == 1; })) << "the automatic sync started when ready";
    const std::shared_ptr<DBDatasource> datasource = note::injection::locator().find<DBDatasource>();
    const std::shared_ptr<CalendarDatabase> first = datasource->calendarDatabase();

    cloud.setFault("POST", "file/schedule/task/all", {.stall = true});
    startDetached(controller->syncTaskData(true));
    ASSERT_TRUE(waitUntil([&] { return controller->syncDataUseCase().isDebouncing(); }));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; })) << "the task listing of the first user waits";
    ASSERT_TRUE(QFileInfo::exists(databaseOf(userId)));

    const auto [second, secondToken] = anotherUser();
    signInAs(second, secondToken);
    ASSERT_TRUE(waitUntil([&] { return datasource->currentUserId() == second; }));
    EXPECT_EQ(push.calls.count(QStringLiteral("disconnect to-do")), 1) << "the automatic sync stopped";
    EXPECT_NE(datasource->calendarDatabase(), first);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(databaseOf(second)); })) << "the reload opened the new file";

    EXPECT_EQ(subscribed(), 1);
    clock.advance(1s);
    EXPECT_TRUE(waitUntil([&] { return subscribed() == 2; })) << "back a second later, signed in";

    cloud.releaseStalled();
    waitUntil([] { return false; }, 500ms);
    EXPECT_TRUE(runTask(datasource->getTasks()).empty()) << "nothing of the first user's run";
}

}  // namespace
}  // namespace iw::calendar::test
