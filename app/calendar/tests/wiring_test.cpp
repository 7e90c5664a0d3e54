// The to-do registrations, the queued to-do bus and the drag extensions.

#include "todo_fixture.h"

#include "calendar/common/drag_ext.h"
#include "calendar/data/net/net_repository.h"
#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/injection.h"
#include "plugin_note/injection.h"

#include <QCoreApplication>

namespace iw::calendar::test {
namespace {

class WiringTest : public TodoTest {
protected:
    // Registrations live in a shared locator, so they are removed after each test. This also runs
    // when the test has already unregistered, which must then do nothing.
    ~WiringTest() override { runTask(injection::unregister()); }
};

// The second init must leave the very same objects in place, because others may already hold them.
// The test compares pointers, not contents.
TEST_F(WiringTest, ASecondInitKeepsTheFirstRegistrationsAndUnregisterClosesTheDatabase) {
    DependencyRegistry& locator = note::injection::locator();
    injection::init();
    const auto repository = locator.find<DBRepository>();
    const auto datasource = locator.find<DBDatasource>();
    injection::init();
    EXPECT_EQ(locator.find<DBRepository>(), repository);
    EXPECT_EQ(locator.find<DBDatasource>(), datasource);
    // The repository must work on the registered datasource and not on one of its own, or closing
    // the registered one would leave a second database open.
    EXPECT_EQ(std::static_pointer_cast<DBRepositoryImpl>(repository)->datasource(), datasource);

    // Writes a row first, so that the closing has a database with content behind it. The test
    // still holds both shared pointers, so unregister has to close the database itself and can't
    // rely on the last reference going away.
    runTask(datasource->addTasks({taskRow("t1", "Buy ink")}));
    runTask(injection::unregister());
    EXPECT_FALSE(locator.isRegistered<DBDatasource>());
    EXPECT_FALSE(locator.isRegistered<DBRepository>());
    // SQLite removes the -wal file when the last connection to the database closes normally, so
    // its absence shows the close.
    EXPECT_FALSE(QFileInfo::exists(supportPath("default/en_calendar_db.sqlite-wal"))) << "the database was closed";
    EXPECT_TRUE(QFileInfo::exists(supportPath("default/en_calendar_db.sqlite")));

    EXPECT_NO_THROW(runTask(injection::unregister())) << "nothing registered: silent";
}

// A Qt message handler is a plain function pointer, so the lambda given to it can't capture a
// local list. The lines are kept in this static instead, which lasts across tests and is cleared
// before use.
QStringList& consoleLines() {
    static QStringList lines;
    return lines;
}

TEST_F(WiringTest, TheCloudBlockRegistersItsFourTypesAndOnlyASecondInitReportsAnError) {
    DependencyRegistry& locator = note::injection::locator();
    consoleLines().clear();
    // Until the previous handler is put back, messages go into the list instead of the console.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { consoleLines() << text; });
    injection::init();
    EXPECT_FALSE(consoleLines().join(u'\n').contains(QStringLiteral("locator init error"))) << "a first build reports nothing";
    const auto repository = locator.find<NetRepository>();
    EXPECT_TRUE(locator.find<SocketRepository>());
    EXPECT_TRUE(locator.isRegistered<NetDatasource>());
    EXPECT_EQ(locator.find<SocketIODataSource>()->socketState(), -1);
    injection::init();
    qInstallMessageHandler(previous);
    // One line for the second init as a whole, not one for each of the four types.
    EXPECT_EQ(consoleLines().filter(QStringLiteral("locator init error")).size(), 1);
    EXPECT_EQ(locator.find<NetRepository>(), repository);

    runTask(injection::unregister());
    EXPECT_FALSE(locator.isRegistered<NetRepository>());
    EXPECT_FALSE(locator.isRegistered<SocketRepository>());
    EXPECT_FALSE(locator.isRegistered<NetDatasource>());
    EXPECT_FALSE(locator.isRegistered<SocketIODataSource>());
}

TEST(TodoBus, EventsArriveOnTheNextLoopTurnOnlyForListenersThatWereThere) {
    TodoEventBus& bus = EventBusManager::eventBus();
    bus.fire(TodoAllEvent{TodoAllEventAction::refresh});  // nobody listens: lost
    std::vector<TodoMainEvent> seen;
    Subscription listening = bus.on<TodoMainEvent>([&](const TodoMainEvent& event) { seen.push_back(event); });
    auto group = std::make_shared<TaskGroupEntity>(QStringLiteral("Home"));
    bus.fire(TodoMainEvent{TodoMainEventAction::updateTaskGroup, group});
    bus.fire(TodoMainEvent{TodoMainEventAction::syncTaskData, true});
    EXPECT_TRUE(seen.empty()) << "not inside fire";

    std::vector<TodoAllEvent> late;
    Subscription lateListener = bus.on<TodoAllEvent>([&](const TodoAllEvent& event) { late.push_back(event); });
    // Delivers the queued events without running an event loop. Both must arrive, in the order
    // they were fired.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen, (std::vector<TodoMainEvent>{{TodoMainEventAction::updateTaskGroup, group},
                                                {TodoMainEventAction::syncTaskData, true}}));
    EXPECT_TRUE(late.empty()) << "fired before it listened";

    // A cancelled subscription gets nothing more, so the count stays at 2 after the next turn.
    listening.cancel();
    bus.fire(TodoMainEvent{TodoMainEventAction::refreshUI});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(DragExtensions, TheMarkerAndThePayloadAreReadFromTheDragData) {
    // Plain text from elsewhere has neither the marker nor the payload format, and reading it
    // gives an empty optional and no error.
    QMimeData outside;
    outside.setText(QStringLiteral("a file"));
    EXPECT_FALSE(runTask(DragSessionExt::hasLocalData(outside)));
    EXPECT_EQ(runTask(ReadValueExt::readValue(outside)), std::nullopt);

    QMimeData row;
    const QByteArray payload = R"({"data":"{}","from":"all"})";
    row.setData(taskMoveFormat, payload);
    // Marker and payload are set separately: hasLocalData answers from the first, readValue
    // returns the bytes of the second unchanged.
    setLocalData(row, {taskItemMarker});
    EXPECT_TRUE(runTask(DragSessionExt::hasLocalData(row)));
    EXPECT_EQ(runTask(ReadValueExt::readValue(row)), payload);
}

}  // namespace
}  // namespace iw::calendar::test
