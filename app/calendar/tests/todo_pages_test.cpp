// The to-do tab over a database written by our code, offscreen: the page in the all, completed,
// planned and a group's view, the sidebar rows' rules, and the grabs of each (screenshots/).

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/side_bar_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/pages/pc_todo_side_bar.h"
#include "calendar/app/pages/todo_main_pc_page.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/views/pc_todo_all_fragment.h"
#include "calendar/app/views/task_group_fragment.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/task_group_item_widget.h"
#include "calendar/app/widgets/new_task_widget.h"
#include "calendar/calendar_app.h"
#include "calendar/injection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace iw::calendar::test {
namespace {

TaskGroupPtr group(const char* id, const char* title, std::int64_t createTime) {
    auto made = std::make_shared<TaskGroupEntity>(QString::fromLatin1(title));
    made->taskListId = QString::fromLatin1(id);
    made->createTime = made->lastModified = createTime;
    return made;
}

TaskPtr task(const char* id, const char* title, std::optional<QString> list, bool open = true, std::int64_t due = 0) {
    auto made = std::make_shared<TaskEntity>(due > 0 ? std::optional(due) : std::nullopt, startMillis, QString::fromLatin1(title));
    made->taskId = QString::fromLatin1(id);
    made->taskListId = std::move(list);
    made->status = open ? statusNeedsAction : statusCompleted;
    return made;
}

constexpr std::int64_t dayMillis = 24 * 3600 * 1000;

class TodoPagesTest : public TodoTest {
protected:
    TodoPagesTest() {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        injection::init();
        auto db = note::injection::locator().find<DBRepository>();
        runTask(db->addTaskGroupList({group("g1", "Work", 10), group("g2", "Home", 20)}));
        runTask(db->addTasks({task("w1", "Write the report", QStringLiteral("g1"), true, startMillis - 3 * dayMillis),
                              task("w2", "Call the printer", QStringLiteral("g1"), true, startMillis + 3600 * 1000),
                              task("w3", "Order paper", QStringLiteral("g1"), false), task("h1", "Water plants", QStringLiteral("g2")),
                              task("i1", "Buy ink", std::nullopt)}));
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(storeDir_.path()));
        runTask(settings->init());
        app = new CalendarApp;
        page = app->page();
        app->resize(1000, 640);
        app->show();
        // The main controller loads once it is ready: the groups and the virtual lists arrive.
        EXPECT_TRUE(iw::test::waitUntil([this] { return entry(QStringLiteral("Home")) != nullptr; }));
    }
    ~TodoPagesTest() override {
        delete app;
        DependencyRegistry& registry = DependencyRegistry::instance();
        registry.remove<SideBarController>({}, RemoveMode::force);
        registry.remove<TodoController>({}, RemoveMode::force);
        removeTodoScreens();
        runTask(injection::unregister());
        registry.remove<TodoState>({}, RemoveMode::force);
        runTask(settings->settingsBox().lastSave().wait());
        registry.remove<SettingsService>({}, RemoveMode::force);
    }
    TaskGroupPtr entry(const QString& title) const {
        for (const TaskGroupPtr& g : TodoState::get()->taskGroupList.items())
            if (g->title() == title) return g;
        return nullptr;
    }
    TaskGroupPtr virtualList(const char* key) const { return entry(iw::tr(QString::fromLatin1(key))); }
    void show(const TaskGroupPtr& g) {
        page->sideBar()->controller().onTaskGroupClick(g);
        QApplication::processEvents();
    }
    void grab(const QString& name) {
        QApplication::processEvents();
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        ASSERT_TRUE(page->grab().save(path));
        EXPECT_EQ(QImage(path).size(), page->size() * page->devicePixelRatioF());
    }
    QString titleOf(QWidget* fragment) const { return fragment->findChild<QLabel*>(QStringLiteral("fragmentTitle"))->text(); }

    std::shared_ptr<SettingsService> settings;
    CalendarApp* app = nullptr;
    TodoMainPCPage* page = nullptr;
};

TEST_F(TodoPagesTest, EachEntryShowsItsViewAndTheSameTwoViewsServeThem) {
    show(virtualList(allKey));
    QWidget* all = page->currentFragment();
    ASSERT_NE(qobject_cast<PCTodoAllFragment*>(all), nullptr);
    EXPECT_EQ(titleOf(all), iw::tr(QStringLiteral("to_do_all")));
    EXPECT_TRUE(qobject_cast<PCTodoAllFragment*>(all)->newTaskWidget()->isVisibleTo(all));
    grab(QStringLiteral("todo_page_all"));

    show(virtualList(completedKey));
    EXPECT_EQ(page->currentFragment(), all);
    EXPECT_EQ(titleOf(all), iw::tr(QStringLiteral("to_do_completed")));
    EXPECT_FALSE(qobject_cast<PCTodoAllFragment*>(all)->newTaskWidget()->isVisibleTo(all));
    grab(QStringLiteral("todo_page_completed"));

    show(virtualList(plannedKey));
    QWidget* groupView = page->currentFragment();
    ASSERT_NE(qobject_cast<TaskGroupFragment*>(groupView), nullptr);
    grab(QStringLiteral("todo_page_planned"));

    show(entry(QStringLiteral("Work")));
    EXPECT_EQ(page->currentFragment(), groupView);
    EXPECT_EQ(titleOf(groupView), QStringLiteral("Work"));
    grab(QStringLiteral("todo_page_group"));

    show(virtualList(inboxKey));
    EXPECT_EQ(page->currentFragment(), groupView);
    show(virtualList(allKey));
    EXPECT_EQ(page->currentFragment(), all);
}

TEST_F(TodoPagesTest, SidebarRowsFollowTheirGroup) {
    PCTodoSideBar* bar = page->sideBar();
    EXPECT_EQ(bar->width(), 210);
    // One separator, under the virtual completed row; counts only above 0.
    EXPECT_EQ(bar->findChildren<QWidget*>(QStringLiteral("groupSeparator")).size(), 1);
    QStringList counts;
    for (QLabel* count : bar->findChildren<QLabel*>(QStringLiteral("taskCount"))) counts << count->text();
    EXPECT_FALSE(counts.contains(QStringLiteral("0")));
    EXPECT_FALSE(counts.isEmpty());

    // A rename to blanks keeps the title; the edit look is grabbed first.
    TaskGroupPtr work = entry(QStringLiteral("Work"));
    work->setIsNew(true);
    QApplication::processEvents();
    grab(QStringLiteral("todo_sidebar_edit"));
    auto* row = bar->findChild<TaskGroupItemWidget*>();
    for (TaskGroupItemWidget* candidate : bar->findChildren<TaskGroupItemWidget*>())
        if (candidate->taskGroup() == work) row = candidate;
    row->updateTaskGroup(QStringLiteral("   "));
    EXPECT_EQ(work->title(), QStringLiteral("Work"));
    EXPECT_FALSE(work->isNew());
}

TEST_F(TodoPagesTest, TheDragPayloadIsTheTaskJsonFromTheView) {
    const TaskPtr t = task("i1", "Buy ink", std::nullopt);
    const QByteArray bytes = taskDragPayload(*t, QStringLiteral("all"));
    EXPECT_EQ(bytes, QByteArray("{\"data\":") + QJsonDocument(QJsonObject{{QStringLiteral("d"), t->toJson()}}).toJson(QJsonDocument::Compact).mid(5, -1).chopped(1) +
                         ",\"from\":\"all\"}");
}

}  // namespace
}  // namespace iw::calendar::test
