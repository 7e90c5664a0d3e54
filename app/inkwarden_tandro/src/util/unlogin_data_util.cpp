/*
 * Moves what was kept offline into the signed-in account through nested coroutines.
 * showMergeDialog opens both offline stores and closes them; in between, offerAndMerge reads the
 * rows, marks the offer as made, asks, and hands the rows to merge. merge writes each kind of data
 * to the account before it empties that kind's offline tables. The installed MergeSources supply
 * the stores and the knowledge reader, and a failure is held until the closes have been awaited.
 */
#include "util/unlogin_data_util.h"

#include "calendar/common/event_bus_manager.h"
#include "core/clock.h"
#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "plugin_note/injection.h"
#include "services/app_database_service.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

// Takes the database by reference, so the caller must keep it alive until the task ends;
// offerAndMerge does so through its shared pointer.
QCoro::Task<OfflineKnowledge> readAllKnowledge(const db::AppDatabase& offline) {
    QCoro::Task<std::vector<db::KnowledgeBaseData>> bases = offline.getAllBase();
    OfflineKnowledge read;
    read.bases = co_await std::move(bases);
    QCoro::Task<std::vector<db::KnowledgeData>> entries = offline.getAllPoint();
    read.entries = co_await std::move(entries);
    co_return read;
}

// Holds the one installed set, made from the standard sources on first use. It returns a reference
// so that setSources can assign to it.
MergeSources& sources() {
    static MergeSources installed = MergeDataUtil::standardSources();
    return installed;
}

struct OfflineData {
    std::vector<calendar::TaskGroupData> groups;
    std::vector<calendar::TaskData> tasks;
    OfflineKnowledge knowledge;

    // One row of any kind is enough to ask: a single group without tasks still counts as data.
    bool empty() const { return groups.empty() && tasks.empty() && knowledge.bases.empty() && knowledge.entries.empty(); }
};

QCoro::Task<bool> askToMerge() {
    Navigator* navigator = Navigator::withId(kMainNavigatorId);
    // Without a main navigator there is nowhere to ask, and the result is the same as a refusal.
    if (!navigator) co_return false;
    auto* content = new QLabel(iw::tr(QStringLiteral("txt_merge_offline_data_hint")));
    content->setObjectName(QStringLiteral("mergeHint"));
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignCenter);
    ui::MessageDialogOptions options;
    options.title = iw::tr(QStringLiteral("assistant_alert_title_hint"));
    options.confirmText = iw::tr(QStringLiteral("to_do_dialog_button_merge"));
    QCoro::Task<std::optional<bool>> shown = navigator->showDialog(ui::messageDialog(content, options), ui::Dismissible::No);
    const std::optional<bool> answer = co_await std::move(shown);
    // An empty optional does not equal true, so a dialog that ends without an answer counts as no.
    co_return answer == true;
}

// Copies the rows into the account's to-do data source, the registered one or else one of the
// merge's own, closed after.
QCoro::Task<> addToAccount(std::vector<calendar::TaskData> tasks, std::vector<calendar::TaskGroupData> groups,
                           std::shared_ptr<calendar::DBDatasource> registered) {
    // A registered source is shared and stays open; only one made here is disposed.
    const bool own = !registered;
    const auto target = own ? std::make_shared<calendar::DBDatasource>() : registered;
    std::exception_ptr failure;
    try {
        QCoro::Task<> addedTasks = target->addTasks(std::move(tasks));
        co_await std::move(addedTasks);
        QCoro::Task<> addedGroups = target->addTaskGroup(std::move(groups));
        co_await std::move(addedGroups);
    } catch (...) {
        // co_await is not allowed in a catch handler, so the error is kept and rethrown once
        // dispose has been awaited.
        failure = std::current_exception();
    }
    if (own) {
        QCoro::Task<> closed = target->dispose();
        co_await std::move(closed);
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> merge(OfflineData data, MergeSources from, std::shared_ptr<calendar::CalendarDatabase> offlineTodo,
                    std::shared_ptr<db::AppDatabase> offlineDatabase) {
    std::vector<calendar::TaskData> tasks;
    for (const calendar::TaskData& task : data.tasks) tasks.push_back(calendar::TaskData::fromJson(task.toJson()));
    std::vector<calendar::TaskGroupData> groups;
    for (const calendar::TaskGroupData& group : data.groups) groups.push_back(calendar::TaskGroupData::fromJson(group.toJson()));
    QCoro::Task<> added = addToAccount(std::move(tasks), std::move(groups), from.registeredTodo());
    co_await std::move(added);
    // Deleting starts only when the account has the rows: an error in addToAccount leaves the
    // function before this point, and the offline to-dos stay.
    QCoro::Task<std::int64_t> groupsGone = offlineTodo->deleteAllTaskGroups();
    co_await std::move(groupsGone);
    QCoro::Task<std::int64_t> tasksGone = offlineTodo->deleteAllTasks();
    co_await std::move(tasksGone);
    QCoro::Task<knowledge_base::MergeCounts> imported =
        knowledge_base::KnowledgeImportExportUtils::importKnowledgesFromDatabase(data.knowledge.bases, data.knowledge.entries);
    // If the import throws, the two deletes below do not run and the offline bases and entries
    // remain, though the to-dos have already moved.
    const knowledge_base::MergeCounts counts = co_await std::move(imported);
    ALog(QStringLiteral("MergeDataUtil knowledge merged: ") + QString::fromStdString(counts.toJson().dump()));
    QCoro::Task<db::ExecResult> basesGone = offlineDatabase->executor().execute(QStringLiteral("DELETE FROM \"knowledge_base\""));
    co_await std::move(basesGone);
    QCoro::Task<db::ExecResult> entriesGone = offlineDatabase->executor().execute(QStringLiteral("DELETE FROM \"knowledge\""));
    co_await std::move(entriesGone);
    using calendar::TodoMainEventAction;
    // Fired last, so that a reload finds the moved rows.
    for (const TodoMainEventAction action :
         {TodoMainEventAction::loadTaskData, TodoMainEventAction::loadTaskData, TodoMainEventAction::syncTaskData})
        calendar::EventBusManager::eventBus().fire(calendar::TodoMainEvent{action});
}

// Reads the offline data, asks and merges; the caller closes the stores.
QCoro::Task<> offerAndMerge(MergeSources from, std::shared_ptr<calendar::CalendarDatabase> offlineTodo,
                            std::shared_ptr<db::AppDatabase> offlineDatabase) {
    OfflineData data;
    QCoro::Task<std::vector<calendar::TaskGroupData>> groups = offlineTodo->getAllTaskGroup();
    data.groups = co_await std::move(groups);
    QCoro::Task<std::vector<calendar::TaskData>> tasks = offlineTodo->getAllTasks();
    data.tasks = co_await std::move(tasks);
    QCoro::Task<OfflineKnowledge> knowledge = from.readKnowledge(*offlineDatabase);
    data.knowledge = co_await std::move(knowledge);
    // Set after the reads and before the question. A failed read leaves the mark untouched, while
    // empty stores and a refusal are marked like a merge, so the offer is not repeated for them.
    DependencyRegistry::instance().find<AuthService>()->setMergeTodo();
    if (data.empty()) co_return;
    // Runs only when there is something to ask about, so empty stores do not switch the tab.
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("updateTab"), 1);
    QCoro::Task<bool> asked = askToMerge();
    if (!co_await std::move(asked)) co_return;
    // The rows move into merge's own frame; the stores stay shared with showMergeDialog, which
    // closes them afterwards.
    QCoro::Task<> merged = merge(std::move(data), from, offlineTodo, offlineDatabase);
    co_await std::move(merged);
}

}  // namespace

void MergeDataUtil::setSources(MergeSources replacement) { sources() = std::move(replacement); }

MergeSources MergeDataUtil::standardSources() {
    return MergeSources{
        [](const QString& userFolder) {
            return std::make_shared<calendar::CalendarDatabase>(calendar::_openConnection(userFolder));
        },
        []() -> std::shared_ptr<calendar::DBDatasource> {
            DependencyRegistry& locator = note::injection::locator();
            // A null result makes addToAccount create a source of its own.
            return locator.isRegistered<calendar::DBDatasource>() ? locator.find<calendar::DBDatasource>() : nullptr;
        },
        appDatabaseSettings(), &readAllKnowledge};
}

QCoro::Task<> MergeDataUtil::showMergeDialog() {
    auto& registry = DependencyRegistry::instance();
    const auto auth = registry.find<AuthService>();
    // Both checks come before the wait and before a store is opened.
    if (!auth->isLogin() || auth->mergeTodo() == true) co_return;
    co_await clock().sleep(2s);
    // Copied after the wait, so sources installed during the 2 s still count, while a later
    // setSources does not affect an offer already running.
    const MergeSources from = sources();
    const std::shared_ptr<calendar::CalendarDatabase> offlineTodo = from.openTodo(QStringLiteral("default"));
    const std::shared_ptr<db::AppDatabase> offlineDatabase = db::AppDatabase::user(from.databaseSettings);
    std::exception_ptr failure;
    try {
        QCoro::Task<> offered = offerAndMerge(from, offlineTodo, offlineDatabase);
        co_await std::move(offered);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after a refusal, empty stores, a finished merge or an error alike, since
    // offerAndMerge either returns or throws into the handler above.
    QCoro::Task<> todoClosed = offlineTodo->close();
    co_await std::move(todoClosed);
    QCoro::Task<> databaseClosed = offlineDatabase->close();
    co_await std::move(databaseClosed);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace iw::shell
