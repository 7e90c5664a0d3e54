// The to-do tab over a database written by our code, offscreen: the page in the all, completed,
// planned and a group's view, the sidebar rows' rules, and the grabs of each (screenshots/).

#include "todo_fixture.h"
#include "todo_screens.h"

#include "calendar/app/controllers/side_bar_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/app/pages/pc_todo_side_bar.h"
#include "calendar/app/pages/todo_main_pc_page.h"
#include "calendar/app/states/virtual_lists.h"
#include "calendar/app/views/fragment_title.h"
#include "calendar/app/views/pc_todo_all_fragment.h"
#include "calendar/app/views/task_group_fragment.h"
#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/task_group_item_widget.h"
#include "calendar/app/widgets/new_task_widget.h"
#include "calendar/app/widgets/task_item_widget.h"
#include "calendar/calendar_app.h"
#include "calendar/common/drag_ext.h"
#include "calendar/injection.h"
#include "lib_base/interface_locale.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <QDir>
#include <QJsonArray>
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
        // The main controller loads once it is ready: the groups and the virtual lists arrive, and
        // the sidebar rebuilds from the event loop with a row for each.
        EXPECT_TRUE(iw::test::waitUntil([this] {
            return entry(QStringLiteral("Home")) != nullptr &&
                   static_cast<std::size_t>(page->sideBar()->findChildren<TaskGroupItemWidget*>().size()) == TodoState::get()->taskGroupList.items().size();
        }));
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

TEST_F(TodoPagesTest, AUserGroupsTitleRenamesItOnlyWithANewName) {
    show(virtualList(inboxKey));
    auto* view = qobject_cast<TaskGroupFragment*>(page->currentFragment());
    ASSERT_NE(view, nullptr);
    FragmentTitle* title = view->title();
    // A virtual list's title has no menu and no edit look.
    EXPECT_FALSE(title->menuButton()->isVisibleTo(title));
    title->setEdit(true);
    EXPECT_FALSE(title->isEdit());

    TaskGroupPtr work = entry(QStringLiteral("Work"));
    show(work);
    EXPECT_TRUE(title->menuButton()->isVisibleTo(title));
    auto db = note::injection::locator().find<DBRepository>();
    const auto storedTitle = [&] { return runTask(db->getTaskGroup(QStringLiteral("g1")))->title(); };
    for (const QString& entered : {QStringLiteral("Work"), QStringLiteral("  "), QString()}) {
        title->setEdit(true);
        ASSERT_TRUE(title->isEdit());
        title->field()->setText(entered);
        emit title->field()->returnPressed();
        EXPECT_FALSE(title->isEdit());
        EXPECT_EQ(work->title(), QStringLiteral("Work")) << entered.toStdString();
    }

    // Typed, then a press outside the field: saved.
    title->setEdit(true);
    QApplication::processEvents();
    QTest::keyClicks(title->field(), QStringLiteral(" plans"));
    QTest::mouseClick(page->sideBar(), Qt::LeftButton, {}, QPoint(5, page->sideBar()->height() / 2));
    EXPECT_FALSE(title->isEdit());
    EXPECT_EQ(work->title(), QStringLiteral("Work plans"));
    EXPECT_TRUE(iw::test::waitUntil([&] { return storedTitle() == QStringLiteral("Work plans"); }));
    // The title follows a rename made elsewhere, as by the group's sidebar row.
    work->setTitle(QStringLiteral("Work"));
    EXPECT_EQ(titleOf(view), QStringLiteral("Work"));
}

TEST_F(TodoPagesTest, SidebarRowsFollowTheirGroup) {
    PCTodoSideBar* bar = page->sideBar();
    EXPECT_EQ(bar->width(), 210);
    // One separator, under the virtual completed row; counts only above 0.
    EXPECT_EQ(bar->findChildren<QWidget*>(QStringLiteral("groupSeparator")).size(), 1);
    QStringList counts;
    for (QLabel* count : bar->findChildren<QLabel*>(QStringLiteral("taskCount")))
        if (count->isVisibleTo(bar)) counts << count->text();
    EXPECT_FALSE(counts.contains(QStringLiteral("0")));
    EXPECT_FALSE(counts.isEmpty());

    TaskGroupPtr work = entry(QStringLiteral("Work"));
    const auto rowOf = [bar](const TaskGroupPtr& group) {
        for (TaskGroupItemWidget* candidate : bar->findChildren<TaskGroupItemWidget*>())
            if (candidate->taskGroup() == group) return candidate;
        return static_cast<TaskGroupItemWidget*>(nullptr);
    };
    // The count and the title follow the record (a task completed in a view recounts it).
    TaskGroupItemWidget* row = rowOf(work);
    ASSERT_NE(row, nullptr);
    auto* count = row->findChild<QLabel*>(QStringLiteral("taskCount"));
    work->setTaskNum(0);
    EXPECT_FALSE(count->isVisibleTo(row));
    work->setTaskNum(7);
    EXPECT_TRUE(count->isVisibleTo(row));
    EXPECT_EQ(count->text(), QStringLiteral("7"));
    work->setTitle(QStringLiteral("Work things"));
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Work things"))) << texts.join(u',').toStdString();
    work->setTitle(QStringLiteral("Work"));

    // A rename to blanks keeps the title; the edit look is grabbed first.
    work->setIsNew(true);
    QApplication::processEvents();
    grab(QStringLiteral("todo_sidebar_edit"));
    row = rowOf(work);
    ASSERT_NE(row, nullptr);
    row->updateTaskGroup(QStringLiteral("   "));
    EXPECT_EQ(work->title(), QStringLiteral("Work"));
    EXPECT_FALSE(work->isNew());
}

TEST(TaskDragPayload, IsTheTaskJsonTextAndItsSource) {
    const TaskPtr t = task("i1", "Buy \"ink\"", std::nullopt);
    // The task's JSON text as one JSON string: quoted, its quotes escaped.
    const QByteArray quoted = QJsonDocument(QJsonArray{t->toJson()}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    EXPECT_EQ(taskDragPayload(*t, QStringLiteral("all")), "{\"data\":" + quoted + ",\"from\":\"all\"}");
    std::unique_ptr<QMimeData> item(taskDragData(*t, QStringLiteral("group")));
    EXPECT_EQ(QJsonDocument::fromJson(item->data(taskMoveFormat)).object().value(QStringLiteral("from")).toString(), QStringLiteral("group"));
    EXPECT_TRUE(runTask(DragSessionExt::hasLocalData(*item)));
}

// The "move to" targets of the task menu: the groups with another taskListId.
TEST(TaskMenu, OffersTheGroupsOtherThanTheTasksOwn) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    auto inbox = std::make_shared<TaskGroupEntity>(iw::tr(QStringLiteral("to_do_inbox")));
    const TaskGroupPtr work = group("g1", "Work", 10), home = group("g2", "Home", 20);
    const auto labels = [](const std::vector<MenuPopupItem>& items) {
        QStringList out;
        for (const MenuPopupItem& item : items) {
            out << item.label;
            for (const MenuPopupItem& sub : item.submenu) out << u'>' + sub.label;
        }
        return out;
    };
    struct Case {
        std::optional<QString> taskList;
        TaskGroupList groups;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, {inbox, work, home}, {"Pick date", "Move to", ">Work", ">Home", "Delete"}},
        {QStringLiteral("g1"), {inbox, work, home}, {"Pick date", "Move to", ">Inbox", ">Home", "Delete"}},
        {QStringLiteral("g1"), {work}, {"Pick date", "Delete"}},
    };
    for (const Case& c : cases) {
        const TaskPtr t = task("t", "T", c.taskList);
        QStringList expected = c.expected;
        for (QString& line : expected)
            if (line == QLatin1String("Pick date")) line = iw::tr(QStringLiteral("to_do_pick_date"));
            else if (line == QLatin1String("Move to")) line = iw::tr(QStringLiteral("to_do_move_to"));
            else if (line == QLatin1String("Delete")) line = iw::tr(QStringLiteral("to_do_delete"));
            else if (line == QLatin1String(">Inbox")) line = u'>' + iw::tr(QStringLiteral("to_do_inbox"));
        EXPECT_EQ(labels(taskMenu(*t, c.groups, {})), expected) << c.taskList.value_or(QStringLiteral("inbox")).toStdString();
    }
}

TEST_F(TodoPagesTest, ADragOverTheAllViewOpensAFoldedSectionAndFindsTheRowSide) {
    show(virtualList(allKey));
    auto* all = qobject_cast<PCTodoAllFragment*>(page->currentFragment());
    ASSERT_NE(all, nullptr);
    TaskAllState& state = all->controller().state();
    const QString workKey = QStringLiteral("g1");
    state.expandControllers[workKey] = std::make_shared<ExpandTileController>(false);
    all->rebuild();
    QApplication::processEvents();
    const std::optional<QRect> header = state.groupRectKeys[workKey].globalRect();
    ASSERT_TRUE(header);
    // The band below the header (within twice its height) opens the section and is no drop position.
    EXPECT_FALSE(all->getPointTask(QPoint(header->center().x(), header->top() + header->height() * 3 / 2)));
    EXPECT_TRUE(state.expandControllers[workKey]->isExpanded());

    // Upper and lower halves of the inbox row.
    TaskPtr inboxTask;
    std::optional<QRect> row;
    for (const auto& [t, key] : state.taskRectKeys.entries())
        if (t->taskId == QLatin1String("i1")) row = key.globalRect(), inboxTask = t;
    ASSERT_TRUE(row);
    const auto upper = all->getPointTask(QPoint(row->center().x(), row->top() + 2));
    const auto lower = all->getPointTask(QPoint(row->center().x(), row->bottom() - 2));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->element, inboxTask);
    EXPECT_EQ(upper->direction, DropDirection::top);
    EXPECT_EQ(lower->direction, DropDirection::bottom);
}

TEST_F(TodoPagesTest, ATaskDroppedOnASidebarGroupMovesThere) {
    show(virtualList(allKey));
    PCTodoSideBar* bar = page->sideBar();
    const TaskGroupPtr home = entry(QStringLiteral("Home"));
    const std::optional<QRect> target = bar->controller().uiState.taskGroupRectKeys[home].globalRect();
    ASSERT_TRUE(target);
    QWidget* viewport = bar->findChild<QScrollArea*>()->viewport();
    const QPointF at = viewport->mapFromGlobal(target->center());
    const TaskPtr inboxTask = task("i1", "Buy ink", std::nullopt);
    std::unique_ptr<QMimeData> payload(taskDragData(*inboxTask, QStringLiteral("all")));
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_EQ(bar->hoverTaskGroup(), home);
    QDropEvent drop(at, Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(bar->hoverTaskGroup(), nullptr);
    auto db = note::injection::locator().find<DBRepository>();
    EXPECT_TRUE(iw::test::waitUntil([&] {
        const TaskList inHome = runTask(db->getTasksByGroupId(QStringLiteral("g2")));
        return std::any_of(inHome.begin(), inHome.end(), [](const TaskPtr& t) { return t->taskId == QLatin1String("i1"); });
    }));
}

TEST_F(TodoPagesTest, ATaskRowEditsWithItsDateChip) {
    show(entry(QStringLiteral("Work")));
    TaskItemWidget* row = nullptr;
    for (TaskItemWidget* candidate : page->findChildren<TaskItemWidget*>())
        if (candidate->task()->taskId == QLatin1String("w2") && candidate->isVisible()) row = candidate;
    ASSERT_NE(row, nullptr);
    row->task()->setIsEdit(true);
    QApplication::processEvents();
    EXPECT_TRUE(row->editField()->hasFocus());
    EXPECT_FALSE(static_cast<QLabel*>(row->dateChip())->text().isEmpty());
    grab(QStringLiteral("todo_task_row_edit"));
    // 250 characters typed end at 199.
    row->editField()->setText(QString(250, u'x'));
    EXPECT_EQ(row->editField()->text().size(), 199);
}

}  // namespace
}  // namespace iw::calendar::test
