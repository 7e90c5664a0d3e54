/*
 * Syncs the task groups between the local store and the server. A run loads both sides, compares
 * them in two passes that sort groups into the work lists of TaskGroupWork, and then applies the
 * inserts and updates. The deletes are not part of the run: the owner calls deleteServerData and
 * then deleteDBData later, on the same work object. Every run gets its own work object and token,
 * so a replaced run neither mixes its results into the next nor reports back.
 */
#include "calendar/domain/sync/sync_task_group_use_case.h"

#include "calendar/common/logd.h"
#include "lib_base/guarded_context.h"
#include "sync_texts.h"

namespace iw::calendar {
namespace {

using sync_text::of;

const QString groupLogPrefix = QStringLiteral("SyncTaskGroupUseCase ");

void logGroupSync(const QString& text) { logd(groupLogPrefix + text); }
void logGroupAction(const char* step) { logGroupSync(QStringLiteral("action:_SyncTaskGroupAction.") + QLatin1String(step)); }

QString countsLine(const char* pass, const TaskGroupWork& w) {
    return QStringLiteral("after %1 -> deleteLocal:%2, insertLocal:%3, updateLocal:%4, deleteNet:%5, insertNet:%6, updateNet:%7")
        .arg(QLatin1String(pass))
        .arg(w.deleteLocal.size())
        .arg(w.insertLocal.size())
        .arg(w.updateLocal.size())
        .arg(w.deleteNet.size())
        .arg(w.insertNet.size())
        .arg(w.updateNet.size());
}

void decide(const char* pass, const char* decision, const TaskGroupEntity& group, const QString& reason) {
    logGroupSync(QStringLiteral("%1 -> %2 taskListId:%3, reason:%4").arg(QLatin1String(pass), QLatin1String(decision), of(group.taskListId), reason));
}

const auto listId = [](const TaskGroupEntity& group) { return group.taskListId; };

// First pass, one decision for each local group. It settles all updates, the local deletes and the
// inserts on the server; what exists only on the server is left to checkNet2LocalData.
void checkLocal2NetData(const TaskGroupList& local, const TaskGroupList& net, TaskGroupWork& w) {
    logGroupSync(QStringLiteral("checkLocal2NetData start"));
    const auto netById = sync_text::firstById(net, listId);
    const char* pass = "checkLocal2NetData";
    for (const TaskGroupPtr& l : local) {
        const TaskGroupPtr n = netById.value(l->taskListId.value_or(QString()));
        if (!n) {
            // hasSync says the server once held the group, so its absence now means it was deleted
            // there. Without the flag the group is new and has yet to be sent.
            if (l->isDeleted || l->hasSync) {
                w.deleteLocal.push_back(l);
                decide(pass, "DELETE_LOCAL", *l, QStringLiteral("server_not_exist_and_local_deleted_or_synced"));
            } else {
                w.insertNet.push_back(l);
                decide(pass, "INSERT_NET", *l, QStringLiteral("server_not_exist_and_local_not_deleted"));
            }
        } else if (l->isDeleted || n->isDeleted) {
            w.deleteLocal.push_back(l);
            decide(pass, "DELETE_LOCAL", *l, QStringLiteral("local_deleted:%1_or_net_deleted:%2").arg(of(l->isDeleted), of(n->isDeleted)));
        } else {
            // The later change wins, and a missing time counts as 0. Local 200 against server 150
            // goes to updateNet; local 150 against server 200 goes to updateLocal.
            const std::int64_t lt = l->lastModified.value_or(0);
            const std::int64_t nt = n->lastModified.value_or(0);
            const QString times = QStringLiteral("local:%1_vs_net:%2").arg(of(l->lastModified), of(n->lastModified));
            if (nt < lt) {
                w.updateNet.push_back(l);
                decide(pass, "UPDATE_NET", *l, QStringLiteral("local_newer_") + times);
            } else if (lt < nt) {
                // The server's entity is queued, not the local one, so its contents are what gets
                // stored.
                w.updateLocal.push_back(n);
                decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_newer_") + times);
            } else if (!l->hasSync) {
                // The server holds it (the answer of its insert was lost): stored as synced, so a
                // local delete sends a delete instead of removing the row at once.
                l->hasSync = true;
                w.updateLocal.push_back(l);
                decide(pass, "UPDATE_LOCAL", *l, QStringLiteral("net_exists_local_not_synced"));
            } else {
                decide(pass, "NO_CHANGE", *l, QStringLiteral("same_lastModified:") + of(l->lastModified));
            }
        }
    }
    logGroupSync(QStringLiteral("checkLocal2NetData result -> deleteLocal:%1, insertNet:%2, updateLocal:%3, updateNet:%4")
            .arg(w.deleteLocal.size())
            .arg(w.insertNet.size())
            .arg(w.updateLocal.size())
            .arg(w.updateNet.size()));
}

// Second pass, one decision for each server group. It adds only server deletes and local inserts,
// since the first pass has already compared groups present on both sides.
void checkNet2LocalData(const TaskGroupList& local, const TaskGroupList& net, TaskGroupWork& w) {
    logGroupSync(QStringLiteral("checkNet2LocalData start"));
    const auto localById = sync_text::firstById(local, listId);
    const char* pass = "checkNet2LocalData";
    for (const TaskGroupPtr& n : net) {
        if (n->isDeleted) {
            // A group the server already marks as deleted is queued too, so that its local tasks
            // are marked in deleteServerData.
            w.deleteNet.push_back(n);
            decide(pass, "DELETE_NET", *n, QStringLiteral("net_marked_deleted"));
            continue;
        }
        const TaskGroupPtr l = localById.value(n->taskListId.value_or(QString()));
        if (!l) {
            w.insertLocal.push_back(n);
            decide(pass, "INSERT_LOCAL", *n, QStringLiteral("local_not_exist"));
        } else if (l->isDeleted) {
            // The first pass has put the same group into deleteLocal. The local row can thus wait
            // until the server confirms its delete.
            w.deleteNet.push_back(n);
            decide(pass, "DELETE_NET", *n, QStringLiteral("local_deleted"));
        } else {
            decide(pass, "NO_CHANGE", *n, QStringLiteral("both_exist_and_not_deleted"));
        }
    }
    logGroupSync(QStringLiteral("checkNet2LocalData result -> deleteNet:%1, insertLocal:%2, deleteLocal:%3")
            .arg(w.deleteNet.size())
            .arg(w.insertLocal.size())
            .arg(w.deleteLocal.size()));
}

}  // namespace

SyncTaskGroupUseCase::SyncTaskGroupUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository)
    : net_(std::move(netRepository)), db_(std::move(dbRepository)) {}

QCoro::Task<> SyncTaskGroupUseCase::call(SyncTaskGroupParams params) {
    logGroupSync(QStringLiteral("call syncTaskGroup"));
    syncTaskGroup(std::move(params));
    co_return;
}

// The work object is replaced before run starts, because run takes its own pointer to it at the
// beginning.
void SyncTaskGroupUseCase::syncTaskGroup(SyncTaskGroupParams params) {
    logGroupSync(QStringLiteral("syncTaskGroup start"));
    clearCache();
    startDetached(run(runs_.begin(), std::move(params)));
}

// Makes a new object instead of emptying the old one, which a suspended run may still hold.
void SyncTaskGroupUseCase::clearCache() { work_ = std::make_shared<TaskGroupWork>(); }

// Gives nullopt while no server list has been loaded, which differs from an empty set: that means
// the server has no live lists. The ids are those of the loaded list, without groups inserted
// during the run.
std::optional<QSet<QString>> SyncTaskGroupUseCase::liveServerGroupIds() const {
    if (!work_->netGroups) return std::nullopt;
    QSet<QString> ids;
    for (const TaskGroupPtr& group : *work_->netGroups)
        if (!group->isDeleted) ids.insert(group->taskListId.value_or(QString()));
    return ids;
}

// Goes through loading, comparing and writing in a fixed order. A local load error or a missing
// server list ends the run with a failure. Errors in the writing stages are logged and the next
// stage still runs, so a final true means the run reached its end, not that every group was
// written.
QCoro::Task<> SyncTaskGroupUseCase::run(RunToken token, SyncTaskGroupParams params) {
    // The run keeps what it uses; after a suspension it touches nothing of this object once its
    // token is over.
    const std::shared_ptr<NetRepository> net = net_;
    const std::shared_ptr<DBRepository> db = db_;
    const std::shared_ptr<TaskGroupWork> work = work_;
    // A run whose token is over stays silent; its caller has moved on to another run or was
    // disposed.
    const auto stop = [&](const QString& failure) {
        if (token.alive()) params.callback(Either<bool>::failure(Failure{failure}));
    };

    logGroupAction("loadLocalData");
    TaskGroupList local;
    try {
        QCoro::Task<TaskGroupList> loading = db->getTaskGroupList();
        local = co_await std::move(loading);
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logGroupSync(QStringLiteral("loadLocalData error:") + QString::fromUtf8(error.what()));
        co_return stop(groupLogPrefix + QStringLiteral("local data error"));
    }
    if (!token.alive()) co_return;
    logGroupSync(QStringLiteral("_loadLocalData count:%1").arg(local.size()));
    logGroupSync(QStringLiteral("loaded local data: %1").arg(local.size()));

    logGroupAction("loadNetData");
    QCoro::Task<std::optional<TaskGroupList>> listing = net->getTaskGroupList();
    work->netGroups = co_await std::move(listing);
    if (!token.alive()) co_return;
    logGroupSync(QStringLiteral("_loadNetData count:") + (work->netGroups ? QString::number(work->netGroups->size()) : QStringLiteral("null")));
    // A missing answer must not pass for an empty list: checkLocal2NetData would then queue every
    // synced local group for deletion.
    if (!work->netGroups) {
        logGroupSync(QStringLiteral("loadNetData error: net data is Null"));
        co_return stop(groupLogPrefix + QStringLiteral("net data is Null"));
    }
    logGroupSync(QStringLiteral("loaded net data: %1").arg(work->netGroups->size()));

    logGroupAction("checkLocal2NetData");
    // Both passes compare the same two loaded lists before anything is written, so no decision
    // depends on a write of this run.
    checkLocal2NetData(local, *work->netGroups, *work);
    logGroupSync(countsLine("checkLocal2NetData", *work));
    logGroupAction("checkNet2LocalData");
    checkNet2LocalData(local, *work->netGroups, *work);
    logGroupSync(countsLine("checkNet2LocalData", *work));

    logGroupAction("addLocalData");
    logGroupSync(QStringLiteral("addDBData count:%1").arg(work->insertLocal.size()));
    try {
        if (!work->insertLocal.empty()) {
            QCoro::Task<> adding = db->addTaskGroupList(work->insertLocal);
            co_await std::move(adding);
        }
    } catch (const std::exception& error) {
        logGroupSync(QStringLiteral("addLocalData error:") + QString::fromUtf8(error.what()));
    }
    if (!token.alive()) co_return;

    logGroupAction("updateLocalData");
    try {
        if (!work->updateLocal.empty()) logGroupSync(QStringLiteral("updateDBData count:%1").arg(work->updateLocal.size()));
        for (const TaskGroupPtr& group : work->updateLocal) {
            // Whatever is in this list exists on the server, either as its own newer version or as
            // a local group found there, so it is stored as synced.
            group->hasSync = true;
            QCoro::Task<bool> updating = db->updateTaskGroup(group);
            co_await std::move(updating);
            // Tested after each write, so that a cancelled run stops between two groups and not
            // only at the end of the stage.
            if (!token.alive()) co_return;
        }
    } catch (const std::exception& error) {
        logGroupSync(QStringLiteral("updateLocalData error:") + QString::fromUtf8(error.what()));
    }
    if (!token.alive()) co_return;

    logGroupAction("addNetData");
    // All inserts count as unplaced before the first is sent, and each leaves the set on success.
    // If the second of three throws, the first is out and the other two remain.
    for (const TaskGroupPtr& group : work->insertNet) work->unplacedInserts.insert(group->taskListId.value_or(QString()));
    try {
        if (!work->insertNet.empty()) logGroupSync(QStringLiteral("addServerData count:%1").arg(work->insertNet.size()));
        for (const TaskGroupPtr& group : work->insertNet) {
            group->hasSync = true;
            QCoro::Task<InsertTaskListResponse> sending = net->addTaskGroup(TaskGroupModel::fromEntity(*group));
            const InsertTaskListResponse reply = co_await std::move(sending);
            if (!token.alive()) co_return;
            // A refused group stays in the unplaced set and its row is not written, so the hasSync
            // set above does not reach the store.
            if (!reply.isSuccess()) continue;
            logGroupSync(QStringLiteral("addServerData response taskId:") + of(reply.taskListId));
            // Removed under the id it was entered with, before the step below can give the group
            // another one.
            work->unplacedInserts.remove(group->taskListId.value_or(QString()));
            // The server may answer with an id of its own. Sent as "a1" and answered with "s9",
            // the row moves to "s9"; with the same id or none in the reply, the row is only
            // updated.
            if (!reply.taskListId || reply.taskListId == group->taskListId) {
                QCoro::Task<bool> storing = db->updateTaskGroup(group);
                co_await std::move(storing);
            } else {
                QCoro::Task<bool> moving = db->updateTaskGroupId(group, *reply.taskListId);
                co_await std::move(moving);
            }
            if (!token.alive()) co_return;
        }
    } catch (const std::exception& error) {
        logGroupSync(QStringLiteral("addNetData error:") + QString::fromUtf8(error.what()));
    }
    if (!token.alive()) co_return;

    logGroupAction("updateNetData");
    try {
        if (!work->updateNet.empty()) logGroupSync(QStringLiteral("updateServerData count:%1").arg(work->updateNet.size()));
        for (const TaskGroupPtr& group : work->updateNet) {
            group->hasSync = true;
            QCoro::Task<bool> sending = net->updateTaskGroup(TaskGroupModel::fromEntity(*group));
            co_await std::move(sending);
            if (!token.alive()) co_return;
            // The local row is written after the server call has returned. If that call throws,
            // the row keeps its earlier state and the rest of the list is skipped.
            QCoro::Task<bool> storing = db->updateTaskGroup(group);
            co_await std::move(storing);
            if (!token.alive()) co_return;
        }
    } catch (const std::exception& error) {
        logGroupSync(QStringLiteral("updateNetData error:") + QString::fromUtf8(error.what()));
    }
    if (!token.alive()) co_return;

    logGroupAction("syncFinish");
    logGroupSync(QStringLiteral("syncFinish"));
    params.callback(Either<bool>::value(true));
}

// Sends the queued deletes and marks the tasks of the deleted groups in the local store. It
// belongs after a finished run, whose work and token it takes over; it begins no run of its own,
// so a cancel of that run stops it too.
QCoro::Task<> SyncTaskGroupUseCase::deleteServerData() {
    const std::shared_ptr<TaskGroupWork> work = work_;
    const std::shared_ptr<NetRepository> net = net_;
    const std::shared_ptr<DBRepository> db = db_;
    const RunToken token = runs_.current();
    logGroupSync(QStringLiteral("deleteServerData count:%1").arg(work->deleteNet.size()));
    // Every list the server still holds counts as unconfirmed until its delete succeeds.
    for (const TaskGroupPtr& group : work->deleteNet)
        if (group->taskListId && !group->isDeleted) work->unconfirmedDeletes.insert(*group->taskListId);
    try {
        for (const TaskGroupPtr& group : work->deleteNet) {
            // Without an id there is nothing to address on the server.
            if (!group->taskListId) continue;
            const QString id = *group->taskListId;
            QCoro::Task<bool> sending = net->deleteTaskGroup(id);
            const bool confirmed = co_await std::move(sending);
            if (!token.alive()) co_return;
            if (confirmed) work->unconfirmedDeletes.remove(id);
            // Only groups that were live on the server were entered as unconfirmed. If the delete
            // of such a group is refused, its tasks stay untouched. A group the server had already
            // marked as deleted goes on to its tasks whatever the answer was.
            if (work->unconfirmedDeletes.contains(id)) continue;
            QCoro::Task<TaskList> reading = db->getTasksByGroupId(id);
            const TaskList tasks = co_await std::move(reading);
            if (!token.alive()) co_return;
            for (const TaskPtr& task : tasks) {
                // The tasks are marked, not removed, so their rows remain in the store.
                task->isDeleted = true;
                QCoro::Task<std::int64_t> marking = db->updateTask(task);
                co_await std::move(marking);
                if (!token.alive()) co_return;
            }
        }
        // Reached only when the loop ran through. After an exception the list keeps its entries,
        // and the groups not confirmed by then stay in unconfirmedDeletes.
        work->deleteNet.clear();
    } catch (const std::exception& error) {
        if (!token.alive()) co_return;
        logGroupSync(QStringLiteral("deleteNetData error:") + QString::fromUtf8(error.what()));
    }
}

// Removes the queued groups from the local store. It must follow deleteServerData, which fills
// unconfirmedDeletes. A locally deleted group held back here keeps its row, so the next run finds
// it on both sides and queues both deletes again.
QCoro::Task<> SyncTaskGroupUseCase::deleteDBData() {
    const std::shared_ptr<TaskGroupWork> work = work_;
    const std::shared_ptr<DBRepository> db = db_;
    logGroupSync(QStringLiteral("deleteDBData count:%1").arg(work->deleteLocal.size()));
    if (work->deleteLocal.empty()) co_return;
    QStringList ids;
    for (const TaskGroupPtr& group : work->deleteLocal) {
        const QString id = group->taskListId.value_or(QString());
        if (work->unconfirmedDeletes.contains(id)) logGroupSync(QStringLiteral("deleteDBData keeps taskListId:") + id + QStringLiteral(", the server has not deleted it"));
        else ids << id;
    }
    try {
        // All groups may have been held back, and then the store is not called.
        if (!ids.isEmpty()) {
            QCoro::Task<int> deleting = db->deleteTaskGroupList(ids);
            co_await std::move(deleting);
        }
        // Groups held back are dropped from the list as well; the next run compares afresh and
        // builds its own.
        work->deleteLocal.clear();
    } catch (const std::exception& error) {
        logGroupSync(QStringLiteral("deleteLocalData error:") + QString::fromUtf8(error.what()));
    }
}

}  // namespace iw::calendar
