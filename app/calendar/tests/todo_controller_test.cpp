// The to-do main controller over the registered to-do database, headless: reloads that keep the
// user's group objects, the trims after a delete, the recount and the service's entry.

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/todo_controller.h"
#include "calendar/injection.h"
#include "calendar/todo_service.h"
#include "lib_base/event_bus.h"
#include "lib_base/home_tab_change_event.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

namespace iw::calendar::test {
namespace {

// The title is always "List " plus the id, so a test can find the group again with entry(), for
// example "List g1" for id g1. createTime is what the loaded list is sorted by.
TaskGroupPtr groupMadeAt(const char* id, std::int64_t createTime) {
    auto made = std::make_shared<TaskGroupEntity>(QStringLiteral("List ") + QLatin1String(id));
    made->taskListId = QString::fromLatin1(id);
    made->createTime = made->lastModified = createTime;
    return made;
}

// Within this unnamed namespace it hides the fixture's task(), so calls with a list and a due time
// resolve here. A nullopt list makes a task that counts toward the inbox, and a nullopt due keeps
// it out of the planned count.
TaskPtr task(const char* id, std::optional<QString> list, bool open = true, std::optional<std::int64_t> due = std::nullopt) {
    auto made = std::make_shared<TaskEntity>(due, startMillis, QStringLiteral("Task ") + QLatin1String(id));
    made->taskId = QString::fromLatin1(id);
    made->taskListId = std::move(list);
    made->status = open ? statusNeedsAction : statusCompleted;
    return made;
}

class TodoControllerTest : public TodoTest {
protected:
    // The controller's member initialiser has already run when this body starts, after the base
    // fixture has put the sign-in service in the registry. The repository can be looked up only
    // once injection::init() has run.
    TodoControllerTest() {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        db = note::injection::locator().find<DBRepository>();
    }
    // This runs after TearDown() and before the base destructor removes the sign-in service. The
    // controller goes first, and unregistering is awaited so that nothing of it is still running
    // when the next test registers again.
    ~TodoControllerTest() override {
        controller.reset();
        removeTodoScreens();
        runTask(injection::unregister());
        // The registry is one object for the whole process, so a state left in it would reach the
        // next test with its lists and selection.
        DependencyRegistry::instance().remove<TodoState>({}, RemoveMode::force);
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    }
    // Returns the first group with this title, or null if there is none; a group without a title
    // matches nothing. The virtual lists have translated titles, so look them up through iw::tr in
    // the current language.
    TaskGroupPtr entry(const QString& title) const {
        for (const TaskGroupPtr& g : controller->state().taskGroupList.items())
            if (g->title() == title) return g;
        return nullptr;
    }
    TaskGroupPtr shown() const { return controller->state().viewTaskGroup.value(); }
    // A group without a title adds an empty string, so the size always equals the number of
    // groups.
    QStringList titles() const {
        QStringList all;
        for (const TaskGroupPtr& g : controller->state().taskGroupList.items()) all << g->title().value_or(QString());
        return all;
    }

    // Tests write rows here and then call loadTaskData() to bring them into the controller's
    // state.
    std::shared_ptr<DBRepository> db;
    std::shared_ptr<TodoController> controller = std::make_shared<TodoController>();
};

TEST_F(TodoControllerTest, AReloadKeepsTheGroupObjectsAndRepointsTheShownVirtualList) {
    // The later group is inserted first, so insertion order and createTime order disagree and the
    // expected g1, g2 can come only from sorting.
    runTask(db->addTaskGroupList({groupMadeAt("g2", 20), groupMadeAt("g1", 10)}));
    runTask(db->addTasks({task("t1", QStringLiteral("g1"))}));
    runTask(controller->loadTaskData());
    const QString all = iw::tr(QStringLiteral("to_do_all"));
    // The first four entries are the virtual lists: inbox, planned, all and completed. mid(4)
    // leaves the user's groups.
    EXPECT_EQ(titles().mid(4), (QStringList{"List g1", "List g2"})) << "the user's groups by createTime";
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->title(), all) << "the all list is loaded selected";
    // Holding this pointer keeps the old object alive, so the new list cannot get the same address
    // and the later inequality check is meaningful.
    const TaskGroupPtr firstAll = shown();
    const TaskGroupPtr g1 = entry(QStringLiteral("List g1"));
    // The flag is changed on the object in memory and not written through db, so it survives the
    // reload only if the object itself is reused.
    g1->isExpand = false;

    runTask(db->addTasks({task("t2", std::nullopt)}));
    runTask(controller->loadTaskData());
    EXPECT_EQ(entry(QStringLiteral("List g1")), g1) << "the same object";
    EXPECT_FALSE(g1->isExpand) << "with its flags";
    EXPECT_NE(shown(), firstAll) << "the virtual list is new on every load";
    EXPECT_EQ(shown()->title(), all);
    EXPECT_TRUE(shown()->isSelected());
    EXPECT_EQ(controller->state().taskList.items().size(), 2u) << "the new task after the reload";
}

TEST_F(TodoControllerTest, DeletingTheShownGroupSelectsTheNextOneTheLastTheInbox) {
    runTask(db->addTaskGroupList({groupMadeAt("g1", 10), groupMadeAt("g2", 20), groupMadeAt("g3", 30)}));
    runTask(controller->loadTaskData());
    ui::ObservableValue<TaskGroupPtr>& view = controller->state().viewTaskGroup;
    view.setValue(entry(QStringLiteral("List g2")));
    // Trimming works from the flag on the object. With g1, g2, g3 and g2 flagged, the selection
    // moves to g3, which takes its place.
    view.value()->isDeleted = true;
    controller->trimTaskGroupList();
    EXPECT_EQ(shown(), entry(QStringLiteral("List g3"))) << "the one after it";
    EXPECT_FALSE(entry(QStringLiteral("List g2")));

    // The view now holds g3, which has no successor. The selection goes to the inbox, not back to
    // g1.
    view.value()->isDeleted = true;
    controller->trimTaskGroupList();
    EXPECT_EQ(shown()->title(), iw::tr(QStringLiteral("to_do_inbox"))) << "the last one deleted: the inbox";
    EXPECT_TRUE(shown()->isSelected());

    // Gone from the database (another device deleted it): the all list.
    view.setValue(entry(QStringLiteral("List g1")));
    // Here the row goes but the shown object gets no isDeleted flag, so it is the reload that
    // notices and falls back to the all list instead of a neighbour.
    runTask(db->deleteTaskGroupList({QStringLiteral("g1")}));
    runTask(controller->loadTaskData());
    EXPECT_EQ(shown()->title(), iw::tr(QStringLiteral("to_do_all")));
}

TEST_F(TodoControllerTest, ANewLanguageShowsTheAllListOfThatLanguage) {
    runTask(controller->loadTaskData());
    // Planned is shown beforehand, so ending on the all list is a real change of selection.
    controller->state().viewTaskGroup.setValue(entry(iw::tr(QStringLiteral("to_do_planned"))));
    setInterfaceLocale(QLocale(QStringLiteral("ja_JP")));
    const QString allInJapanese = iw::tr(QStringLiteral("to_do_all"));
    // Without a distinct Japanese title the check below would pass on the English list too.
    ASSERT_NE(allInJapanese, QStringLiteral("All"));
    runTask(controller->loadTaskData());
    EXPECT_EQ(shown()->title(), allInJapanese);
    // Still four: the translated lists replace the English ones instead of joining them, which
    // would give eight.
    EXPECT_EQ(titles().size(), 4);
}

TEST_F(TodoControllerTest, TheRecountGivesCompletedNothingAndPlannedOnlyOpenDatedTasks) {
    runTask(db->addTaskGroupList({groupMadeAt("g1", 10)}));
    // "open" counts for the inbox and all, "dated" for g1, planned and all. The two completed
    // tasks count nowhere, so all is 2 and even the completed list shows 0.
    runTask(db->addTasks({task("open", std::nullopt), task("dated", QStringLiteral("g1"), true, startMillis),
                          task("doneDated", QStringLiteral("g1"), false, startMillis), task("done", std::nullopt, false)}));
    runTask(controller->loadTaskData());
    controller->refreshTaskGroupNum();
    const struct {
        const char* key;
        int count;
    } rows[] = {{"to_do_inbox", 1}, {"to_do_planned", 1}, {"to_do_all", 2}, {"to_do_completed", 0}};
    for (const auto& row : rows) EXPECT_EQ(entry(iw::tr(QString::fromLatin1(row.key)))->taskNum(), row.count) << row.key;
    EXPECT_EQ(entry(QStringLiteral("List g1"))->taskNum(), 1);
}

TEST_F(TodoControllerTest, ACloseEmptiesTheStateAndUnregistersTheToDoData) {
    runTask(controller->loadTaskData());
    controller->onClose();
    EXPECT_TRUE(controller->state().taskGroupList.items().empty());
    EXPECT_FALSE(shown());
    // onClose() returns before the unregistering has finished, so this part is polled while the
    // state is checked at once.
    EXPECT_TRUE(iw::test::waitUntil([] { return !note::injection::locator().isRegistered<DBRepository>(); }));
}

// Ready in the registry: it hears the home window's tabs and the language setting.
TEST_F(TodoControllerTest, TheToDoTabAndANewLanguageReloadTheFileTabDoesNot) {
    const auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(storeDir_.path()));
    runTask(settings->init());
    // The fixture's own controller was made outside the registry. It is dropped so that the
    // registered one is the one under test.
    controller.reset();
    controller = TodoController::get();
    int reloads = 0;
    QObject::connect(controller.get(), &TodoController::refreshRequested, [&] { ++reloads; });
    ASSERT_TRUE(iw::test::waitUntil([&] { return reloads == 1; })) << "the first load once ready";
    const auto holds = [&](const char* id) {
        const auto& tasks = controller->state().taskList.items();
        return std::any_of(tasks.begin(), tasks.end(), [&](const TaskPtr& t) { return t->taskId == QLatin1String(id); });
    };

    // The file tab is fired first, so a reload caused by it would raise the final count to 3
    // instead of 2: the first load plus the to-do tab.
    eventBus().fire(HomeTabChangeEvent{0});
    runTask(db->addTasks({task("t1", std::nullopt)}));
    eventBus().fire(HomeTabChangeEvent{1});
    ASSERT_TRUE(iw::test::waitUntil([&] { return holds("t1"); }));
    EXPECT_EQ(reloads, 2) << "the file tab reloaded nothing";

    runTask(db->addTasks({task("t2", std::nullopt)}));
    // Nothing asks for a load here, so t2 can appear only if the controller reacts to the changed
    // setting.
    settings->settingsBox().write(settings_keys::language, "ja");
    EXPECT_TRUE(iw::test::waitUntil([&] { return holds("t2"); }));

    // The controller listens to the settings, so it is removed before them. The pending save is
    // awaited because its folder is deleted with the fixture.
    DependencyRegistry::instance().remove<TodoController>({}, RemoveMode::force);
    runTask(settings->settingsBox().lastSave().wait());
    DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::calendar::test
