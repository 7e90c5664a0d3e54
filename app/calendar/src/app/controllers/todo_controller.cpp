#include "calendar/app/controllers/todo_controller.h"

#include "app/controllers/todo_registrations.h"
#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/controllers/todo_all_controller.h"
#include "calendar/app/states/virtual_lists.h"
#include "lib_base/auth_service.h"
#include "lib_base/guarded_context.h"
#include "lib_base/home_tab_change_event.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "plugin_note/injection.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace iw::calendar {
namespace {

using namespace std::chrono_literals;

// Compared with the index in HomeTabChangeEvent; selecting that tab reloads the tasks.
constexpr int todoTab = 1;

// Asks the service on every call, so a sign-out between starting a timer and its timeout is
// noticed.
bool signedIn() { return DependencyRegistry::instance().find<AuthService>()->isLogin(); }

// Built outside the coroutine: GCC 12 refuses initializer lists in coroutine frames.
SyncDataParams reloadingAfter(bool force, QPointer<TodoController> controller) {
    // Only isValue() is tested, so a successful result reloads even when its bool is false, while
    // a failure leaves the lists alone. The QPointer turns a result that arrives after the
    // controller is gone into a no-op.
    return SyncDataParams{force, [controller](Either<bool> result) {
                              if (controller && result.isValue()) startDetached(controller->loadTaskData());
                          }};
}

// The automatic sync reports nothing the controller acts on.
QCoro::Task<> ignoringResult(QCoro::Task<Either<bool>> task) {
    // The task is a by-value parameter, so it lives in this coroutine's frame until the await is
    // over.
    co_await std::move(task);
}

}  // namespace

// Creates and registers the controller on first use; later calls return the same object for as
// long as it stays registered.
std::shared_ptr<TodoController> TodoController::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<TodoController>()) return registry.find<TodoController>();
    return registry.put(std::make_shared<TodoController>());
}

TodoController::TodoController()
    : todoState_(TodoState::get()),
      updateLocalTaskGroupUseCase_(std::make_shared<UpdateLocalTaskGroupUseCase>(registered<DBRepository>())),
      getLocalTaskDataUseCase_(std::make_shared<GetLocalTaskDataUseCase>(registered<DBRepository>())),
      bindStatusUseCase_(std::make_shared<GetBindStatusUseCase>(registered<NetRepository>())),
      restartTimer_(clock().createTimer()) {
    // Built in the body because it takes bindStatusUseCase_, which must exist by then and which
    // syncTaskData() also asks directly.
    syncDataUseCase_ = std::make_unique<SyncDataUseCase>(registered<NetRepository>(), registered<DBRepository>(),
                                                         registered<SocketRepository>(), bindStatusUseCase_);
    autoSyncUseCase_ = std::make_unique<AutoSyncUseCase>(registered<SocketRepository>());
    connect(restartTimer_.get(), &Timer::timeout, this, [this] {
        if (signedIn()) startAutoSync();
    });
}

TodoController::~TodoController() = default;

// Subscribes before the first load, so an event that arrives while the database is being read is
// still handled. The language listener reloads because the virtual lists are recognised by their
// translated titles, which have to match the current language again.
void TodoController::onReady() {
    todoMainSubscription_ = EventBusManager::eventBus().on<TodoMainEvent>([this](const TodoMainEvent& event) { handle(event); });
    tabChangeSubscription_ = eventBus().on<HomeTabChangeEvent>([this](const HomeTabChangeEvent& event) {
        if (event.index == todoTab) startDetached(loadTaskData());
    });
    languageListenerRemover_ = DependencyRegistry::instance().find<SettingsService>()->settingsBox().listenKey(
        settings_keys::language, [this](const StoreJson&) { startDetached(loadTaskData()); });
    startDetached(loadTaskData());
    startAutoSync();
}

// The subscriptions capture a bare this, so they have to be released here at the latest. The state
// is emptied only after the sync, the timer and both subscriptions have stopped.
void TodoController::onClose() {
    // The driver first: its debounce and running run would go on over the closed database.
    syncDataUseCase_->dispose();
    restartTimer_->stop();
    autoSyncUseCase_->stop();
    todoMainSubscription_.reset();
    tabChangeSubscription_.reset();
    todoState_->dispose();
    // The stored remover is emptied before it runs, so a repeated close can't call it twice.
    if (languageListenerRemover_) std::exchange(languageListenerRemover_, {})();
    startDetached(injection::unregister());
}

// Hands the automatic sync a reload callback and a non-owning pointer to the shared sync driver.
// Both are guarded pointers, since either object may be destroyed while the sync is still running.
void TodoController::startAutoSync() {
    const QPointer<TodoController> self(this);
    startDetached(ignoringResult(autoSyncUseCase_->call(AutoSyncParams{[self] {
                                                                           if (self) startDetached(self->loadTaskData());
                                                                       },
                                                                       QPointer<SyncDataUseCase>(syncDataUseCase_.get())})));
}

void TodoController::stopAutoSync() {
    syncDataUseCase_->dispose();
    autoSyncUseCase_->stop();
}

// The local data is reloaded at once, while the automatic sync waits a second and then starts only
// if the user is still signed in.
void TodoController::refreshDatabase() {
    startDetached(loadTaskData());
    restartTimer_->start(1s);
}

void TodoController::handle(const TodoMainEvent& event) {
    switch (event.action) {
    case TodoMainEventAction::loadTaskData: startDetached(loadTaskData()); break;
    case TodoMainEventAction::syncTaskData: {
        // An event that carries no bool counts as an unforced sync, because get_if returns null
        // for another alternative.
        const bool* forced = std::get_if<bool>(&event.data);
        startDetached(syncTaskData(forced && *forced));
        break;
    }
    case TodoMainEventAction::refreshTaskGroupNum: refreshTaskGroupNum(); break;
    case TodoMainEventAction::trimTaskList: trimTaskList(); break;
    case TodoMainEventAction::trimTaskGroupList: trimTaskGroupList(); break;
    // This event must carry a TaskGroupPtr: std::get throws on any other payload, unlike the
    // get_if above.
    case TodoMainEventAction::updateTaskGroup: startDetached(updateTaskGroup(std::get<TaskGroupPtr>(event.data))); break;
    case TodoMainEventAction::refreshUI: emit refreshRequested(); break;
    }
}

// The local shared pointer keeps the use case alive during the read even if the controller is
// destroyed. On failure the state stays as it was, and neither refresh nor signal follows.
QCoro::Task<> TodoController::loadTaskData() {
    const QPointer<TodoController> self(this);
    const std::shared_ptr<GetLocalTaskDataUseCase> loading = getLocalTaskDataUseCase_;
    QCoro::Task<Either<DBTaskDataResponse>> reading = loading->call();
    const Either<DBTaskDataResponse> loaded = co_await std::move(reading);
    if (!self || loaded.isFailure()) co_return;
    applyLoaded(loaded.valueRef());
}

// The order matters. The merged lists must be in place before trimTaskGroupList() can tell whether
// the shown group has vanished, and only then can repointViewTaskGroup() swap the shown pointer
// for its list entry. The refresh comes last, so the views read a finished state.
void TodoController::applyLoaded(const DBTaskDataResponse& loaded) {
    tidyTaskGroupList(loaded.taskGroupList);
    tidyTaskList(loaded.taskList);
    if (todoState_->viewTaskGroup.value()) trimTaskGroupList();
    repointViewTaskGroup(loaded.taskGroupList);
    // Last resort when nothing was shown and no loaded group is marked as selected: the first
    // loaded entry is opened.
    if (!todoState_->viewTaskGroup.value() && !loaded.taskGroupList.empty()) todoState_->viewTaskGroup.setValue(loaded.taskGroupList.front());
    const TaskGroupPtr& shown = todoState_->viewTaskGroup.value();
    if (!shown || isVirtualList(*shown, allKey) || isVirtualList(*shown, completedKey)) TodoAllController::get()->refreshData();
    else TaskGroupController::get()->refreshData();
    emit refreshRequested();
}

// With nothing shown, it opens the loaded group marked as selected, if there is one. Otherwise it
// looks for the shown group in the state's list, comparing ids for entries that have one and
// titles for those that don't, and moves the selection mark along.
void TodoController::repointViewTaskGroup(const TaskGroupList& loaded) {
    ui::ObservableValue<TaskGroupPtr>& view = todoState_->viewTaskGroup;
    if (!view.value()) {
        const auto selected = std::find_if(loaded.begin(), loaded.end(), [](const TaskGroupPtr& g) { return g->isSelected(); });
        if (selected != loaded.end()) view.setValue(*selected);
        return;
    }
    // A copy, so that the loop goes on comparing with the group shown at the start after
    // setValue() has replaced it.
    const TaskGroupPtr shown = view.value();
    for (const TaskGroupPtr& entry : todoState_->taskGroupList.items()) {
        const bool matches = entry->taskListId ? entry->taskListId == shown->taskListId : entry->title() == shown->title();
        entry->setIsSelected(matches);
        if (!matches) continue;
        // The watchers hear of every set, also of the entry already shown; no absent step
        // between, which the all-tasks view would take for "nothing shown".
        view.setValue(entry);
    }
}

// Merges by id and keeps the existing objects, so pointers and signal connections to them stay
// valid. For example, with A and B in the state and B and C loaded, A is dropped, the old B object
// takes over the loaded values and C is added.
void TodoController::tidyTaskGroupList(const TaskGroupList& loaded) {
    QSet<QString> loadedIds;
    for (const TaskGroupPtr& g : loaded)
        if (g->taskListId) loadedIds.insert(*g->taskListId);
    TaskGroupList groups;
    QHash<QString, TaskGroupPtr> kept;
    for (const TaskGroupPtr& g : todoState_->taskGroupList.items()) {
        // Entries without an id are dropped here, since they are taken afresh from the front of
        // the loaded list below.
        if (!g->taskListId || !loadedIds.contains(*g->taskListId)) continue;
        groups.push_back(g);
        kept.insert(*g->taskListId, g);
    }
    for (const TaskGroupPtr& g : loaded) {
        if (!g->taskListId) continue;
        if (const TaskGroupPtr existing = kept.value(*g->taskListId)) existing->copyFromOther(*g);
        else groups.push_back(g);
    }
    // A group without a creation time counts as 0 and so comes first. The stable sort leaves
    // groups with equal times in their order, kept ones before new ones.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TaskGroupPtr& a, const TaskGroupPtr& b) { return a->createTime.value_or(0) < b->createTime.value_or(0); });
    // Up to four leading entries are placed ahead of the sorted groups, so the loaded list has to
    // begin with the virtual lists. The minimum keeps the iterator in range when fewer are loaded.
    TaskGroupList entries(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, loaded.size())));
    entries.insert(entries.end(), groups.begin(), groups.end());
    todoState_->taskGroupList.assign(std::move(entries));
}

// Same merge as for the groups, without sorting: kept tasks stay in their current order and new
// ones follow in loaded order. Existing TaskPtr objects are updated in place, so whoever holds one
// sees the new values.
void TodoController::tidyTaskList(const TaskList& loaded) {
    QHash<QString, TaskPtr> loadedById;
    loadedById.reserve(static_cast<qsizetype>(loaded.size()));
    for (const TaskPtr& t : loaded) loadedById.insert(t->taskId.value_or(QString()), t);
    TaskList tasks;
    QHash<QString, TaskPtr> kept;
    for (const TaskPtr& t : todoState_->taskList.items()) {
        const QString id = t->taskId.value_or(QString());
        if (!loadedById.contains(id)) continue;
        tasks.push_back(t);
        kept.insert(id, t);
    }
    for (const TaskPtr& t : loaded) {
        if (const TaskPtr existing = kept.value(t->taskId.value_or(QString()))) existing->copyFromOther(*t);
        else tasks.push_back(t);
    }
    todoState_->taskList.assign(std::move(tasks));
}

// Removes deleted groups and, if the shown group is among them, moves the view to a neighbour. A
// null view counts as nothing to replace, so then only the marked entries go.
void TodoController::trimTaskGroupList() {
    ui::ObservableList<TaskGroupPtr>& entries = todoState_->taskGroupList;
    const TaskGroupPtr shown = todoState_->viewTaskGroup.value();
    // A shown group that no entry equals any more is treated as deleted, which sends it through
    // the replacement below.
    if (shown && std::none_of(entries.items().begin(), entries.items().end(), [&](const TaskGroupPtr& g) { return *g == *shown; }))
        shown->isDeleted = true;
    if (!shown || !shown->isDeleted) {
        entries.removeIf([](const TaskGroupPtr& g) { return g->isDeleted; });
        return;
    }
    const auto& items = entries.items();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const TaskGroupPtr& g) { return g->taskListId == shown->taskListId && g->title() == shown->title(); });
    // Taken before the removal, because the entry that followed the shown one then moves to this
    // index.
    const std::ptrdiff_t index = at == items.end() ? -1 : at - items.begin();
    if (shown->taskListId) entries.removeIf([&](const TaskGroupPtr& g) { return g->taskListId == shown->taskListId; });
    else entries.removeIf([&](const TaskGroupPtr& g) { return !g->taskListId && g->title() == shown->title(); });

    TaskGroupPtr next;
    // Since items refers to the live list, it is already shortened here. With 7 entries and index
    // 5, the former entry 6 is opened; with index 6 only 6 entries remain, so the first one is. An
    // unknown position falls back to the all-tasks list.
    if (index < 0) {
        const auto all = std::find_if(items.begin(), items.end(), [](const TaskGroupPtr& g) { return isVirtualList(*g, allKey); });
        if (all != items.end()) next = *all;
    } else if (!items.empty()) {
        next = static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : items.front();
    }
    if (next) next->setIsSelected(true);
    // May set null when the list is empty or has no all-tasks entry, and the page then shows its
    // empty view.
    todoState_->viewTaskGroup.setValue(next);
}

void TodoController::trimTaskList() {
    // A task whose isDeleted has no value is kept.
    todoState_->taskList.removeIf([](const TaskPtr& t) { return t->isDeleted.value_or(false); });
}

// Counts open tasks for each group. With 3 open tasks, of which 1 has a due time and 2 belong to
// no list, the all list gets 3, planned 1 and inbox 2. The completed list gets 0, whatever it
// holds.
void TodoController::refreshTaskGroupNum() {
    const TaskList& tasks = todoState_->taskList.items();
    const auto count = [&](auto predicate) { return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), predicate)); };
    for (const TaskGroupPtr& g : todoState_->taskGroupList.items()) {
        if (g->taskListId) g->setTaskNum(count([&](const TaskPtr& t) { return t->isOpen() && t->taskListId == g->taskListId; }));
        else if (isVirtualList(*g, allKey)) g->setTaskNum(count([](const TaskPtr& t) { return t->isOpen(); }));
        else if (isVirtualList(*g, plannedKey)) g->setTaskNum(count([](const TaskPtr& t) { return t->isOpen() && t->dueTimeOrZero() >= 1; }));
        else if (isVirtualList(*g, inboxKey)) g->setTaskNum(count([](const TaskPtr& t) { return t->isOpen() && !t->taskListId; }));
        else if (isVirtualList(*g, completedKey)) g->setTaskNum(0);
    }
    // Fired after the counts are set, so a listener that reads them gets the new numbers.
    EventBusManager::eventBus().fire(TodoAllEvent{TodoAllEventAction::refresh});
}

// Saves locally first and syncs only after a successful save, so a failed write never starts a
// sync from here.
QCoro::Task<> TodoController::updateTaskGroup(TaskGroupPtr group) {
    const QPointer<TodoController> self(this);
    const std::shared_ptr<UpdateLocalTaskGroupUseCase> updating = updateLocalTaskGroupUseCase_;
    QCoro::Task<Either<bool>> saving = updating->call(UpdateLocalTaskGroupParams{std::move(group)});
    const Either<bool> saved = co_await std::move(saving);
    if (!self || saved.isFailure()) co_return;
    QCoro::Task<> syncing = syncTaskData();
    co_await std::move(syncing);
}

// Ends quietly when signed out, when the bind status can't be read or when it is unbind. The lists
// are reloaded through the callback from reloadingAfter(), not by this coroutine.
QCoro::Task<> TodoController::syncTaskData(bool force) {
    if (!signedIn()) co_return;
    const QPointer<TodoController> self(this);
    const std::shared_ptr<GetBindStatusUseCase> bindStatus = bindStatusUseCase_;
    QCoro::Task<Either<DeviceBindStatus>> asking = bindStatus->call();
    const Either<DeviceBindStatus> status = co_await std::move(asking);
    // self has to be tested first, because syncDataUseCase_ below is a member of the controller.
    if (!self || status.isFailure() || status.valueRef() == DeviceBindStatus::unbind) co_return;
    QCoro::Task<> syncing = syncDataUseCase_->call(reloadingAfter(force, self));
    co_await std::move(syncing);
}

}  // namespace iw::calendar
