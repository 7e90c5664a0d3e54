// The sidebar's actions over the registered to-do database, with a listener recording what the
// to-do bus carries, in order.

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/side_bar_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/injection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace iw::calendar::test {
namespace {

using iw::test::waitUntil;

class SideBarControllerTest : public TodoTest {
protected:
    SideBarControllerTest() {
        // The locale comes before the load because the tests find entries by English titles such
        // as "Untitled List" and by translated virtual list names.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        db = note::injection::locator().find<DBRepository>();
        auto list = std::make_shared<TaskGroupEntity>(QStringLiteral("Work"));
        list->taskListId = QStringLiteral("g1");
        list->createTime = list->lastModified = startMillis;
        auto other = std::make_shared<TaskGroupEntity>(QStringLiteral("Home"));
        other->taskListId = QStringLiteral("g2");
        // One millisecond later than Work, so the two lists do not tie on creation time.
        other->createTime = other->lastModified = startMillis + 1;
        runTask(db->addTaskGroupList({list, other}));
        auto inList = std::make_shared<TaskEntity>(std::nullopt, startMillis, QStringLiteral("Call"));
        inList->taskId = QStringLiteral("t1");
        inList->taskListId = QStringLiteral("g1");
        inList->status = statusNeedsAction;
        runTask(db->addTasks({inList}));
        runTask(main_.loadTaskData());
    }
    ~SideBarControllerTest() override {
        removeTodoScreens();
        runTask(injection::unregister());
        DependencyRegistry::instance().remove<TodoState>({}, RemoveMode::force);
    }
    // Returns the first entry with this title, or null when there is none, so a test that expects
    // an entry has to check for null before using it.
    TaskGroupPtr entry(const QString& title) const {
        for (const TaskGroupPtr& g : TodoState::get()->taskGroupList.items())
            if (g->title() == title) return g;
        return nullptr;
    }
    TaskGroupPtr virtualList(const char* key) const { return entry(iw::tr(QString::fromLatin1(key))); }
    // Waits for the listener to have heard the count of events.
    bool heard(qsizetype count) { return waitUntil([&] { return recorder.lines.size() >= count; }); }
    // The task travels as a JSON string inside the outer object, not as a nested object. "from"
    // names the view the drag began in.
    static QString payload(const QString& data, const char* from) {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"data", data}, {"from", QLatin1String(from)}}).toJson());
    }

    std::shared_ptr<DBRepository> db;
    // Members are constructed before the constructor's body runs, so the recorder already listens
    // while the rows are loaded. A test that does not clear it compares everything heard since
    // then.
    TodoController main_;
    SideBarController sidebar;
    BusRecorder recorder;
};

TEST_F(SideBarControllerTest, AClickTellsTheViewOfItsKind) {
    // A null title stands for the user list Work, whose click is reported on the group bus instead
    // of the all bus.
    const struct {
        const char* title;
        QString event;
    } rows[] = {{"to_do_all", allEvent(TodoAllEventAction::pageChange)},
                {"to_do_inbox", allEvent(TodoAllEventAction::pageChange)},
                {"to_do_planned", allEvent(TodoAllEventAction::pageChange)},
                {nullptr, groupEvent(TaskGroupEventAction::pageChange)}};
    for (const auto& row : rows) {
        // Each row is compared with the full recording, so the previous row's events must be gone
        // first.
        recorder.lines.clear();
        const TaskGroupPtr clicked = row.title ? virtualList(row.title) : entry(QStringLiteral("Work"));
        sidebar.onTaskGroupClick(clicked);
        // The wait ends as soon as two events are in; the comparison after it then checks which
        // they are and their order.
        ASSERT_TRUE(heard(2));
        EXPECT_EQ(recorder.lines, (QStringList{row.event, mainEvent(TodoMainEventAction::refreshUI)})) << (row.title ? row.title : "user");
        EXPECT_EQ(TodoState::get()->viewTaskGroup.value(), clicked);
        EXPECT_TRUE(clicked->isSelected());
    }
}

TEST_F(SideBarControllerTest, TwoNewGroupsGetUniqueTitlesAndOnlyTheSecondIsNew) {
    runTask(sidebar.onNewTaskGroup());
    runTask(sidebar.onNewTaskGroup());
    // Both calls ask for the same default title, so the second one gets the suffix "(1)".
    const TaskGroupPtr first = entry(QStringLiteral("Untitled List"));
    const TaskGroupPtr second = entry(QStringLiteral("Untitled List(1)"));
    ASSERT_TRUE(first && second);
    // The new mark moves on: creating the second group takes it from the first.
    EXPECT_FALSE(first->isNew());
    EXPECT_TRUE(second->isNew());
    EXPECT_EQ(TodoState::get()->taskGroupList.items().back(), second);
    EXPECT_EQ(TodoState::get()->viewTaskGroup.value(), second);
}

TEST_F(SideBarControllerTest, DeletingTheShownGroupEmptiesTheGroupViewThenTrimsRecountsAndSyncs) {
    // The four events that end both deletions. Deleting the shown group puts one more event ahead
    // of them.
    const QStringList after{mainEvent(TodoMainEventAction::trimTaskList), mainEvent(TodoMainEventAction::trimTaskGroupList),
                            mainEvent(TodoMainEventAction::refreshTaskGroupNum), mainEvent(TodoMainEventAction::syncTaskData)};
    // Work is shown while Home is deleted, so this first deletion must not touch the group view.
    TodoState::get()->viewTaskGroup.setValue(entry(QStringLiteral("Work")));
    runTask(sidebar.onDeleteTaskGroup(entry(QStringLiteral("Home"))));
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(recorder.lines, after) << "another group: the group view stays";

    recorder.lines.clear();
    runTask(sidebar.onDeleteTaskGroup(entry(QStringLiteral("Work"))));
    // One event for the group view plus the four common ones.
    ASSERT_TRUE(heard(5));
    EXPECT_EQ(recorder.lines, QStringList{groupEvent(TaskGroupEventAction::onDeletedCurrentTaskGroup)} + after);
    // The fixture stores a single task, so front() is the task of Work. Its row is still returned
    // by getTasks() after the deletion, carrying the deletion mark.
    EXPECT_EQ(runTask(db->getTasks()).front()->isDeleted, true) << "its task goes with it";
}

TEST_F(SideBarControllerTest, ADropMovesOntoTheInboxAndIsRefusedOnTheOtherVirtualLists) {
    const TaskPtr dragged = TodoState::get()->taskList.items().front();
    // Taken once before the loop; the refused drops leave the task as it was, so the same JSON
    // serves for each later drop.
    const QString data = dragged->toJson();
    for (const char* key : {"to_do_completed", "to_do_all", "to_do_planned"}) {
        recorder.lines.clear();
        // A refused drag that began in the all view gives two events, the end of the drag and a
        // refresh. The same refusal for a drag from a group gives one, on the group bus.
        runTask(sidebar.onMoveTask(payload(data, "all"), virtualList(key)));
        ASSERT_TRUE(heard(2)) << key;
        EXPECT_EQ(recorder.lines, (QStringList{allEvent(TodoAllEventAction::stopMoveTask), allEvent(TodoAllEventAction::refresh)})) << key;
        recorder.lines.clear();
        runTask(sidebar.onMoveTask(payload(data, "group"), virtualList(key)));
        ASSERT_TRUE(heard(1)) << key;
        EXPECT_EQ(recorder.lines, QStringList{groupEvent(TaskGroupEventAction::stopMoveTask)}) << key;
    }
    EXPECT_EQ(runTask(db->getTasks()).front()->taskListId, QStringLiteral("g1")) << "no change";

    recorder.lines.clear();
    // Both calls share one recording. Had the empty payload sent anything, it would stand ahead of
    // the four events expected from the real drop.
    runTask(sidebar.onMoveTask(payload(QString(), "group"), virtualList("to_do_inbox")));
    runTask(sidebar.onMoveTask(payload(data, "group"), virtualList("to_do_inbox")));
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(recorder.lines, (QStringList{mainEvent(TodoMainEventAction::refreshTaskGroupNum), groupEvent(TaskGroupEventAction::stopMoveTask),
                                           groupEvent(TaskGroupEventAction::refreshData), mainEvent(TodoMainEventAction::syncTaskData)}))
        << "the empty payload did nothing, not even end the drag";
    // A task in the inbox has no list id at all, which is why the check is for an absent value and
    // not for the inbox's own id.
    EXPECT_FALSE(runTask(db->getTasks()).front()->taskListId) << "out of its group";
}

}  // namespace
}  // namespace iw::calendar::test
