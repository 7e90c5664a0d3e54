/*
 * Brings the tasks stored here and those on the server to one state, in a detached run that
 * reports through a callback. A run loads both sides, then sorts each task into the insert, update
 * and delete lists of one TaskWork: first from the server's side, then, after the order reset,
 * from the local side. It carries those lists out in a fixed order: local inserts and updates,
 * server inserts, updates and deletes, and local deletes last. An error up to the local updates
 * ends the run with a failure; a later one is logged, ends its own stage, and the run still
 * reports true.
 */
#include "calendar/domain/sync/sync_task_use_case.h"

#include "calendar/common/logd.h"
#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/reset_task_sort_use_case.h"
#include "lib_base/guarded_context.h"
#include "sync_texts.h"

#include <QDebug>

namespace iw::calendar {
namespace {

using sync_text::of;

const QString taskLogPrefix = QStringLiteral("SyncTaskUseCase ");

void logTaskSync(const QString& text) { logd(taskLogPrefix + text); }
void logTaskAction(const char* step) { logTaskSync(QStringLiteral("action:_SyncTaskAction.") + QLatin1String(step)); }
QString whatOf(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Only logs a decision; the caller fills the work list itself, so a new branch needs both the push
// and this call. The reason text is what tells apart branches that share a decision, such as the
// three ways to DELETE_NET.
void decide(const char* pass, const char* decision, const TaskEntity& task, const QString& reason) {
    logTaskSync(QStringLiteral("%1 -> %2 taskId:%3, reason:%4").arg(QLatin1String(pass), QLatin1String(decision), of(task.taskId), reason));
}

const auto taskIdOf = [](const TaskEntity& task) { return task.taskId; };

// Whether a task's list is stored here, asking the database once per list in a run.
class GroupPresence {
public:
    explicit GroupPresence(std::shared_ptr<DBRepository> db) : db_(std::move(db)) {}

    // Answers from known_ where it can, so fifty tasks of one list cost a single database read. A
    // "no" is remembered like a "yes", and both checking passes judge by the same answer even if
    // the list is stored in between. If the read throws, nothing is remembered and the error goes
    // to the caller.
    QCoro::Task<bool> checkLocalTask(const TaskEntity& task) {
        logTaskSync(QStringLiteral("checkLocalTask taskId:%1, listId:%2").arg(of(task.taskId), of(task.taskListId)));
        // A task that names no list has nothing that could be missing, so it passes without a
        // read.
        if (!task.taskListId) co_return true;
        const QString id = *task.taskListId;
        auto found = known_.find(id);
        if (found == known_.end()) {
            QCoro::Task<TaskGroupPtr> reading = db_->getTaskGroup(id);
            const bool exists = (co_await std::move(reading)) != nullptr;
            found = known_.insert(id, exists);
        }
        logTaskSync(QStringLiteral("checkLocalTask group exists:") + of(*found));
        co_return *found;
    }
    void forget(const QString& id) { known_.remove(id); }

private:
    std::shared_ptr<DBRepository> db_;
    QHash<QString, bool> known_;
};

// A list the server does not hold live: with the list missing here too, it is gone for good.
bool goneFromServer(const SyncTaskParams& params, const TaskEntity& task) {
    // Without the set of live lists nothing is known about the server's lists, so the answer is
    // false and the task is left alone instead of deleted. A task without a list id is never
    // counted as gone either.
    return params.liveServerGroupIds && task.taskListId && !params.liveServerGroupIds->contains(*task.taskListId);
}

// The tasks that may go to the server now; those of a list whose insert failed wait, logged.
TaskList sendable(const TaskList& tasks, const SyncTaskParams& params) {
    TaskList kept;
    for (const TaskPtr& task : tasks) {
        if (task->taskListId && params.unplacedGroupIds.contains(*task->taskListId))
            logTaskSync(QStringLiteral("taskId:%1 waits for its list %2 to reach the server").arg(of(task->taskId), of(task->taskListId)));
        else kept.push_back(task);
    }
    return kept;
}

// Walks the server's tasks and fills insertLocal and deleteNet; tasks present and live on both
// sides are left to the second pass. The order of the tests matters: the server's deleted mark
// comes first, then the list, then the local copy.
QCoro::Task<> checkNet2LocalData(const TaskList& local, const TaskList& net, const SyncTaskParams& params, GroupPresence& groups,
                                 TaskWork& w) {
    const auto localById = sync_text::firstById(local, taskIdOf);
    const char* pass = "checkNet2LocalData";
    for (const TaskPtr& n : net) {
        // A server record without the flag counts as deleted, while a local one without it counts
        // as live, as the value_or(false) further down shows.
        if (n->isDeleted.value_or(true)) {
            w.deleteNet.push_back(n);
            decide(pass, "DELETE_NET", *n, QStringLiteral("net_marked_deleted"));
            continue;
        }
        QCoro::Task<bool> checking = groups.checkLocalTask(*n);
        if (!co_await std::move(checking)) {
            if (goneFromServer(params, *n)) {
                w.deleteNet.push_back(n);
                decide(pass, "DELETE_NET", *n, QStringLiteral("task_group_deleted"));
            } else {
                // The list may still arrive here, so the task is neither stored without its list
                // nor deleted on the server; a later run can decide.
                decide(pass, "NO_CHANGE", *n, QStringLiteral("task_group_not_local_yet"));
            }
            continue;
        }
        const TaskPtr l = localById.value(n->taskId.value_or(QString()));
        if (!l) {
            // TaskEntity::toData throws for a task without taskId or title, so such a record could
            // not become a row. The test applies only when no local task matches; a missing id is
            // looked up as the empty one.
            if (!n->taskId || !n->title) {
                decide(pass, "SKIP", *n, QStringLiteral("net_task_without_taskId_or_title"));
                continue;
            }
            w.insertLocal.push_back(n);
            decide(pass, "INSERT_LOCAL", *n, QStringLiteral("local_not_exist"));
        } else if (l->isDeleted.value_or(false)) {
            // The server's copy goes on the list, not the local one. Its flag still says live,
            // which later makes the local tombstone wait for the server's answer.
            w.deleteNet.push_back(n);
            decide(pass, "DELETE_NET", *n, QStringLiteral("local_deleted"));
        } else {
            decide(pass, "NO_CHANGE", *n, QStringLiteral("both_exist_and_not_deleted"));
        }
    }
}

// The order numbers of a task and their stamps, before the order reset.
struct OrderBefore {
    std::int64_t sort, sortCompleted, plannedSort, sortTime, plannedSortTime;
};

// Keyed by object address, not by taskId, so tasks with missing or equal ids keep separate
// entries. The keys hold no ownership: the map is of use only while the same list keeps its
// objects alive.
QHash<const TaskEntity*, OrderBefore> ordersOf(const TaskList& tasks) {
    QHash<const TaskEntity*, OrderBefore> orders;
    orders.reserve(static_cast<qsizetype>(tasks.size()));
    for (const TaskPtr& t : tasks) orders.insert(t.get(), {t->sort, t->sortCompleted, t->plannedSort, t->sortTime, t->plannedSortTime});
    return orders;
}

// The reset also renumbers each list by position without a stamp; a number it changed that way
// would stay on this device only (the other side's equal stamp wins nothing), so it gets the
// present time and goes out like a moved task.
void stampRenumbered(const TaskList& tasks, const QHash<const TaskEntity*, OrderBefore>& before, std::int64_t now) {
    for (const TaskPtr& t : tasks) {
        const OrderBefore was = before.value(t.get());
        // sort and sortCompleted share the stamp sortTime, so a change to either counts. With sort
        // going from 3 to 5 and sortTime staying 1000, the stamp becomes now and merge then sees
        // the local order as newer. Had the reset set a stamp of its own, that stamp would stay.
        if ((t->sort != was.sort || t->sortCompleted != was.sortCompleted) && t->sortTime == was.sortTime) {
            t->sortTime = now;
            t->hasChange = true;
        }
        if (t->plannedSort != was.plannedSort && t->plannedSortTime == was.plannedSortTime) {
            t->plannedSortTime = now;
            t->hasChange = true;
        }
    }
}

// The merged copy of a task present and live on both sides, into updateLocal and/or updateNet.
void merge(const TaskPtr& l, const TaskPtr& n, TaskWork& w) {
    // Content, list order and planned order each have their own stamp and are settled one by one,
    // so one task can take its parts from both sides. With lastModified 200 here against 100
    // there, but sortTime 5 against 9, the copy keeps the local title, takes the server's order
    // and goes to both update lists.
    const char* pass = "checkLocal2NetData";
    TaskPtr c = l->clone();
    c->hasSync = l->hasSync;
    c->hasChange = l->hasChange;
    // A task changed by the order reset has to be stored even when the server wins nothing, so
    // hasChange alone is enough for a local update.
    bool toLocal = l->hasChange;
    bool toServer = false;
    // The server holds it, so it is synced, also when the answer of its insert was lost; left
    // unsynced, a local delete would remove it at once and the server's copy would come back.
    if (!l->hasSync) {
        c->hasSync = true;
        toLocal = true;
    }

    // A missing time counts as 0 and so loses to any positive one; missing on both sides is a tie,
    // which copies nothing.
    const std::int64_t lt = l->lastModified.value_or(0);
    const std::int64_t nt = n->lastModified.value_or(0);
    const QString times = QStringLiteral("local:%1_vs_net:%2").arg(of(l->lastModified), of(n->lastModified));
    if (nt < lt) {
        toServer = true;
        decide(pass, "UPDATE_NET", *l, QStringLiteral("local_newer_") + times);
    } else if (lt < nt) {
        // Only the content fields are taken over. The row id, the sync flags and the order fields
        // stay as cloned, because the row id belongs to this database and the order is settled by
        // its own stamps below. A new content field must be added here, or a newer server version
        // would leave the old value standing.
        c->taskId = n->taskId;
        c->taskListId = n->taskListId;
        c->title = n->title;
        c->detail = n->detail;
        c->lastModified = n->lastModified;
        c->recurrence = n->recurrence;
        c->isReminderOn = n->isReminderOn;
        c->status = n->status;
        c->importance = n->importance;
        c->completedTime = n->completedTime;
        c->links = n->links;
        c->isDeleted = n->isDeleted;
        c->dueTime = n->dueTime;
        toLocal = true;
        decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_newer_") + times);
    } else {
        qDebug() << "lastModified  is equals";
    }

    const QString sortTimes = QStringLiteral("local:%1_vs_net:%2").arg(l->sortTime).arg(n->sortTime);
    if (n->sortTime < l->sortTime) {
        toServer = true;
        decide(pass, "UPDATE_NET", *l, QStringLiteral("local_sort_newer_") + sortTimes);
    } else if (l->sortTime < n->sortTime) {
        // The two order numbers move together with their stamp; taking the numbers without the
        // stamp would make the same difference show up again at the next comparison.
        c->sort = n->sort;
        c->sortTime = n->sortTime;
        c->sortCompleted = n->sortCompleted;
        toLocal = true;
        decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_sort_newer_") + sortTimes);
    } else {
        qDebug() << "sortTime  is equals";
    }

    const QString plannedTimes = QStringLiteral("local:%1_vs_net:%2").arg(l->plannedSortTime).arg(n->plannedSortTime);
    if (n->plannedSortTime < l->plannedSortTime) {
        toServer = true;
        decide(pass, "UPDATE_NET", *l, QStringLiteral("local_planned_sort_newer_") + plannedTimes);
    } else if (l->plannedSortTime < n->plannedSortTime) {
        c->plannedSortTime = n->plannedSortTime;
        c->plannedSort = n->plannedSort;
        toLocal = true;
        decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_planned_sort_newer_") + plannedTimes);
    } else {
        qDebug() << "plannedSortTime  is equals";
    }

    // Both lists get the same object, not two copies. Flags set on it during the server update are
    // therefore seen through either list, but the local update has been written by then.
    if (toLocal) w.updateLocal.push_back(c);
    if (toServer) w.updateNet.push_back(c);
    if (!toLocal && !toServer) decide(pass, "NO_CHANGE", *l, QStringLiteral("all_times_equal"));
}

// Walks the local tasks and fills deleteLocal, updateLocal, insertNet and updateNet. It has to run
// after the order reset, since merge compares the stamps the reset may have moved. Tasks just put
// into insertLocal are not in this list and are not looked at again.
QCoro::Task<> checkLocal2NetData(const TaskList& local, const TaskList& net, GroupPresence& groups, TaskWork& w) {
    const auto netById = sync_text::firstById(net, taskIdOf);
    const char* pass = "checkLocal2NetData";
    for (const TaskPtr& l : local) {
        QCoro::Task<bool> checking = groups.checkLocalTask(*l);
        if (!co_await std::move(checking)) {
            w.deleteLocal.push_back(l);
            decide(pass, "DELETE_LOCAL", *l, QStringLiteral("no_corresponding_task_group"));
            continue;
        }
        const TaskPtr n = netById.value(l->taskId.value_or(QString()));
        const bool localDeleted = l->isDeleted.value_or(false);
        if (!n) {
            // hasSync tells the two meanings of "not on the server" apart. A synced task was there
            // once, so its absence means it was removed there; one never synced is new and must be
            // sent. A task deleted here before it was ever sent needs no server call at all.
            if (localDeleted || l->hasSync) {
                w.deleteLocal.push_back(l);
                decide(pass, "DELETE_LOCAL", *l, QStringLiteral("net_not_exist_and_local_deleted_or_synced"));
            } else {
                if (l->hasChange) {
                    // The task goes on both lists: its new order is stored first, so it is kept
                    // here even if sending it fails afterwards.
                    w.updateLocal.push_back(l);
                    decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_not_exist_and_local_has_change"));
                }
                w.insertNet.push_back(l);
                decide(pass, "INSERT_NET", *l, QStringLiteral("net_not_exist_and_local_not_deleted"));
            }
        } else if (localDeleted || n->isDeleted.value_or(true)) {
            // Either side's deletion wins, whatever the time stamps say. When the server's copy is
            // still live, the first pass has already put it into deleteNet.
            w.deleteLocal.push_back(l);
            decide(pass, "DELETE_LOCAL", *l,
                   QStringLiteral("local_deleted:%1_or_net_deleted:%2").arg(of(l->isDeleted), of(n->isDeleted)));
        } else {
            merge(l, n, w);
        }
    }
}

}  // namespace

SyncTaskUseCase::SyncTaskUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository)
    : net_(std::move(netRepository)), db_(std::move(dbRepository)) {}

// Finishes as soon as the run has been started, so awaiting it says nothing about the result of
// the sync; that comes through params.callback.
QCoro::Task<> SyncTaskUseCase::call(SyncTaskParams params) {
    syncTask(std::move(params));
    logTaskSync(QStringLiteral("call syncTask"));
    co_return;
}

// The cache is cleared before the new run is started, because run picks up work_ as it begins.
void SyncTaskUseCase::syncTask(SyncTaskParams params) {
    clearCache();
    startDetached(run(runs_.begin(), std::move(params)));
}

// Each wait is followed by a check of the token: a run that is no longer alive returns without
// calling the callback or writing anything more. A new wait needs the same check before the next
// step that has an effect.
QCoro::Task<> SyncTaskUseCase::run(RunToken token, SyncTaskParams params) {
    // The run holds its own shares of the repositories and the work, so they live through every
    // wait even if this object goes away or work_ is set to another one. Past these lines the
    // members are not touched.
    const std::shared_ptr<NetRepository> net = net_;
    const std::shared_ptr<DBRepository> db = db_;
    const std::shared_ptr<TaskWork> work = work_;
    TaskWork& w = *work;
    GroupPresence groups(db);
    const auto stop = [&](const QString& failure) {
        logTaskSync(failure);
        params.callback(Either<bool>::failure(Failure{failure}));
    };
    // Errors are kept here instead of being reported in the catch block, so that the token is
    // checked first and an outdated run reports no failure.
    std::optional<QString> failure;

    logTaskAction("loadLocalData");
    TaskList local;
    try {
        QCoro::Task<TaskList> loading = db->getTasks();
        local = co_await std::move(loading);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("localTasks error:") + *failure);
    logTaskSync(QStringLiteral("_loadLocalData count:%1").arg(local.size()));
    logTaskSync(QStringLiteral("loaded local data: %1").arg(local.size()));

    logTaskAction("loadNetData");
    TaskList netTasks;
    try {
        QCoro::Task<TaskList> listing = net->getAllTask(QStringLiteral("20"));
        netTasks = co_await std::move(listing);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) {
        logTaskSync(QStringLiteral("loadNetData error:") + *failure);
        co_return stop(taskLogPrefix + QStringLiteral("localTasks error:") + *failure);
    }
    logTaskSync(QStringLiteral("_loadNetData count:%1").arg(netTasks.size()));
    logTaskSync(QStringLiteral("loaded net data: %1").arg(netTasks.size()));

    logTaskAction("checkNet2LocalData");
    try {
        // Comes before the sorting because the order reset is given insertLocal along with the
        // local tasks.
        QCoro::Task<> checking = checkNet2LocalData(local, netTasks, params, groups, w);
        co_await std::move(checking);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("checkNet2LocalData error:") + *failure);
    logTaskSync(QStringLiteral("after checkNet2LocalData -> insertLocal:%1, deleteNet:%2").arg(w.insertLocal.size()).arg(w.deleteNet.size()));

    logTaskAction("sortLocalData");
    try {
        // The numbers must be noted before the reset changes the tasks. The parameters hold copies
        // of the lists, but the shared pointers in them lead to the same objects, so changes made
        // through them can be compared here afterwards.
        const QHash<const TaskEntity*, OrderBefore> before = ordersOf(local);
        ResetTaskSortUseCase reset;
        QCoro::Task<Either<ResetTaskSortResponse>> sorting = reset.call(ResetTaskSortParams{local, w.insertLocal});
        co_await std::move(sorting);
        stampRenumbered(local, before, nowMillis());
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("_sort error:") + *failure);
    logTaskSync(QStringLiteral("sortLocalData done"));

    logTaskAction("checkLocal2NetData");
    try {
        QCoro::Task<> checking = checkLocal2NetData(local, netTasks, groups, w);
        co_await std::move(checking);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("checkLocal2NetData error:") + *failure);
    logTaskSync(QStringLiteral("after checkLocal2NetData -> deleteLocal:%1, updateLocal:%2, insertNet:%3, updateNet:%4")
            .arg(w.deleteLocal.size())
            .arg(w.updateLocal.size())
            .arg(w.insertNet.size())
            .arg(w.updateNet.size()));

    logTaskAction("addLocalData");
    logTaskSync(QStringLiteral("addLocalTask count:%1").arg(w.insertLocal.size()));
    try {
        // Nothing has been sent to the server up to this point, so a failure here or in the local
        // update ends the run with the server unchanged.
        QCoro::Task<> adding = db->addTasks(w.insertLocal);
        co_await std::move(adding);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("addLocalData error:") + *failure);

    logTaskAction("updateLocalData");
    logTaskSync(QStringLiteral("updateLocalTask count:%1").arg(w.updateLocal.size()));
    try {
        QCoro::Task<> updating = db->updateTaskList(w.updateLocal);
        co_await std::move(updating);
    } catch (const std::exception& error) {
        failure = whatOf(error);
    }
    if (!token.alive()) co_return;
    if (failure) co_return stop(taskLogPrefix + QStringLiteral("updateLocalData error:") + *failure);

    // Filtered only after the local writes: a task that has to wait for its list is still stored
    // here with its merged values, and just its sending is put off.
    w.insertNet = sendable(w.insertNet, params);
    w.updateNet = sendable(w.updateNet, params);

    logTaskAction("addNetData");
    logTaskSync(QStringLiteral("addNetTask count:%1").arg(w.insertNet.size()));
    try {
        for (const TaskPtr& task : w.insertNet) {
            QCoro::Task<bool> checking = groups.checkLocalTask(*task);
            const bool groupThere = co_await std::move(checking);
            if (!token.alive()) co_return;
            if (!groupThere) {
                QCoro::Task<std::int64_t> deleting = db->deleteTasks(QStringList{task->taskId.value_or(QString())});
                co_await std::move(deleting);
                if (!token.alive()) co_return;
                continue;
            }
            // Set ahead of the send, while the row is written only after the server accepts; a
            // refused insert thus leaves the stored row as it was, and the throw below leaves the
            // remaining inserts unsent in this run.
            task->hasSync = true;
            QCoro::Task<InsertTaskResponse> sending = net->addTask(task);
            const InsertTaskResponse reply = co_await std::move(sending);
            if (!token.alive()) co_return;
            if (!reply.isSuccess()) throw IwError(QStringLiteral("insertServerTask error:") + reply.toMapText());
            // The server holds this version now.
            task->hasChange = false;
            // The server may give the task another id. With "a1" here and "b7" in the reply, the
            // row under a1 is deleted and the task is added again under b7. The deletion has to
            // come before the id is replaced, since it looks up the old one. A reply without an id
            // counts as unchanged.
            if (!reply.taskId || reply.taskId == task->taskId) {
                QCoro::Task<std::int64_t> storing = db->updateTask(task);
                co_await std::move(storing);
            } else {
                QCoro::Task<std::int64_t> deleting = db->deleteTasks(QStringList{task->taskId.value_or(QString())});
                co_await std::move(deleting);
                if (!token.alive()) co_return;
                task->taskId = reply.taskId;
                QCoro::Task<> inserting = db->addTasks(TaskList{task});
                co_await std::move(inserting);
            }
            if (!token.alive()) co_return;
        }
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logTaskSync(QStringLiteral("addNetData error:") + whatOf(error));
    }

    logTaskAction("updateNetData");
    logTaskSync(QStringLiteral("updateNetTask count:%1").arg(w.updateNet.size()));
    try {
        // With 25 tasks and a batch size of 10, the slices would be 0 to 9, 10 to 19 and 20 to 24;
        // std::min shortens the last one. Each batch is stored as soon as it is accepted, so a
        // later refusal does not undo the earlier ones.
        for (std::size_t start = 0; start < w.updateNet.size(); start += taskUpdateBatch) {
            const std::size_t end = std::min(w.updateNet.size(), start + taskUpdateBatch);
            const TaskList batch(w.updateNet.begin() + static_cast<std::ptrdiff_t>(start), w.updateNet.begin() + static_cast<std::ptrdiff_t>(end));
            for (const TaskPtr& task : batch) task->hasSync = true;
            logTaskSync(QStringLiteral("updateNetTask batch i:%1 size:%2").arg(start).arg(batch.size()));
            QCoro::Task<bool> sending = net->updateTaskList(batch);
            const bool accepted = co_await std::move(sending);
            if (!token.alive()) co_return;
            if (!accepted) throw IwError(QStringLiteral("updateServerTask error!"));
            for (const TaskPtr& task : batch) task->hasChange = false;
            QCoro::Task<> storing = db->updateTaskList(batch);
            co_await std::move(storing);
            if (!token.alive()) co_return;
        }
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logTaskSync(QStringLiteral("updateNetData error:") + whatOf(error));
    }

    logTaskAction("deleteNetData");
    logTaskSync(QStringLiteral("deleteNetTask count:%1").arg(w.deleteNet.size()));
    // A task the server still lists as live keeps its local tombstone until its delete succeeds.
    QSet<QString> unconfirmed;
    // Were a tombstone removed while the server still lists the task as live, the next run would
    // find no local copy and insert the task again. Tasks the server already marks as deleted, or
    // gives without a flag, are left out, so their local rows can go whatever the server answers.
    for (const TaskPtr& task : w.deleteNet)
        if (task->taskId && !task->isDeleted.value_or(true)) unconfirmed.insert(*task->taskId);
    try {
        for (const TaskPtr& task : w.deleteNet) {
            if (!task->taskId) throw IwError(QStringLiteral("deleteServerTask error!"));
            QCoro::Task<bool> sending = net->deleteTask(*task->taskId);
            const bool confirmed = co_await std::move(sending);
            if (!token.alive()) co_return;
            // The first refusal ends the loop. Ids not reached stay in unconfirmed just like the
            // refused one, so their tombstones are kept too.
            if (!confirmed) throw IwError(QStringLiteral("deleteServerTask error!"));
            unconfirmed.remove(*task->taskId);
        }
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logTaskSync(QStringLiteral("deleteNetData error:") + whatOf(error));
    }

    logTaskAction("deleteLocalData");
    try {
        TaskList deleting;
        for (const TaskPtr& task : w.deleteLocal) {
            if (unconfirmed.contains(task->taskId.value_or(QString())))
                logTaskSync(QStringLiteral("deleteLocalTask keeps taskId:") + of(task->taskId) + QStringLiteral(", the server has not deleted it"));
            else deleting.push_back(task);
        }
        // Has to be the last stage, because it depends on which server deletes were confirmed
        // above.
        QCoro::Task<std::int64_t> removing = db->deleteTaskEntityList(deleting);
        co_await std::move(removing);
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logTaskSync(QStringLiteral("deleteLocalData error:") + whatOf(error));
    }
    if (!token.alive()) co_return;

    logTaskAction("syncFinish");
    logTaskSync(QStringLiteral("syncFinish"));
    // Reached also when a server stage or the local delete logged an error, so true means the run
    // got to its end, not that every change was sent.
    params.callback(Either<bool>::value(true));
}

}  // namespace iw::calendar
