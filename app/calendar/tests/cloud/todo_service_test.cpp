// The to-do service's entry in a process whose to-do tab was never built, against the fake
// cloud.

#include "todo_records.h"

#include "../todo_screens.h"

#include "calendar/app/controllers/todo_controller.h"
#include "calendar/todo_service.h"
#include "lib_base/settings_service.h"
#include "plugin_note/injection.h"

#include <algorithm>

namespace iw::calendar::test {
namespace {

class TodoServiceTest : public TodoCloudTest {
protected:
    void SetUp() override {
        TodoCloudTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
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
    bool listedTasksSince(std::size_t from) const {
        const std::vector<std::string> sent = calls(requestsSince(from));
        return std::find(sent.begin(), sent.end(), "POST file/schedule/task/all") != sent.end();
    }

    std::shared_ptr<SettingsService> settings;
};

TEST_F(TodoServiceTest, AForcedSyncRunsWithTheControllerAndRegistrationsItMakes) {
    ASSERT_FALSE(DependencyRegistry::instance().isRegistered<TodoController>());
    ASSERT_FALSE(note::injection::locator().isRegistered<DBRepository>());
    const std::size_t before = cloud.requests().size();
    runTask(ToDoService().startTodoSync());
    ASSERT_TRUE(DependencyRegistry::instance().isRegistered<TodoController>());
    EXPECT_TRUE(note::injection::locator().isRegistered<DBRepository>());
    const std::shared_ptr<TodoController> controller = DependencyRegistry::instance().find<TodoController>();
    ASSERT_TRUE(waitUntil([&] { return controller->syncDataUseCase().isDebouncing(); }));
    // The run's end reloads the lists: nothing of it is left running into the teardown. That
    // reload comes after the cloud has heard the task listing, and may come before this test
    // sees the listing, so each reload looks for the listing itself.
    int reloadsAfterTheListing = 0;
    QObject::connect(controller.get(), &TodoController::refreshRequested, [&] {
        if (listedTasksSince(before)) ++reloadsAfterTheListing;
    });
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return listedTasksSince(before); }));
    EXPECT_TRUE(waitUntil([&] { return reloadsAfterTheListing > 0; }));
}

TEST_F(TodoServiceTest, ARequestAcceptedBeforeTheCloseSendsNothingAfterIt) {
    runTask(ToDoService().startTodoSync());
    const std::shared_ptr<TodoController> controller = DependencyRegistry::instance().find<TodoController>();
    ASSERT_TRUE(waitUntil([&] { return controller->syncDataUseCase().isDebouncing(); }));
    DependencyRegistry::instance().remove<TodoController>({}, RemoveMode::force);
    ASSERT_TRUE(waitUntil([] { return !note::injection::locator().isRegistered<DBRepository>(); })) << "the database closed";
    const std::size_t before = cloud.requests().size();
    clock.advance(3s);
    EXPECT_FALSE(waitUntil([&] { return requestsSince(before).size() > 0; }, 300ms));
}

TEST_F(TodoServiceTest, SignedOutNothingIsSent) {
    auth->setToken(QString());
    const std::size_t before = cloud.requests().size();
    runTask(ToDoService().startTodoSync());
    const std::shared_ptr<TodoController> controller = DependencyRegistry::instance().find<TodoController>();
    // The controller's first load (next turn) has run once its state holds the virtual lists.
    ASSERT_TRUE(waitUntil([&] { return !controller->state().taskGroupList.items().empty(); }));
    clock.advance(3s);
    EXPECT_FALSE(controller->syncDataUseCase().isDebouncing());
    EXPECT_TRUE(requestsSince(before).empty());
}

}  // namespace
}  // namespace iw::calendar::test
