#pragma once
// SyncTaskGroupUseCase: the first half of a sync run, the account's task lists brought into step
// both ways. Steps: load both sides, compare local to server, compare server to local, then
// local inserts, local updates, server inserts, server updates (each logged through logd).
// Deletions are only classified here; the driver applies them after the task half through
// deleteServerData and deleteDBData.
//
// Decisions use taskListId, isDeleted, hasSync and lastModified (none as 0): a deletion on
// either side wins; otherwise the later lastModified wins, equal times change nothing.
//
// A list whose delete the server did not confirm keeps its local tombstone (deleteDBData leaves
// it), unless the server listed it as deleted already, so it is sent again next run and never
// comes back. One run at a time: a new run or cancel ends the previous one's steps.

#include "calendar/common/use_case.h"
#include "calendar/data/net/net_repository.h"
#include "calendar/domain/db_repository.h"
#include "calendar/domain/sync/sync_run.h"

#include <QSet>

#include <functional>

namespace iw::calendar {

struct SyncTaskGroupParams {
    std::function<void(Either<bool>)> callback;
};

// The six work lists of a run (the records to write or delete), and the ids whose server delete
// was not confirmed.
struct TaskGroupWork {
    TaskGroupList deleteLocal, insertLocal, updateLocal, deleteNet, insertNet, updateNet;
    std::optional<TaskGroupList> netGroups;
    QSet<QString> unplacedInserts;  // lists to insert whose insert has not succeeded
    QSet<QString> unconfirmedDeletes;
};

class SyncTaskGroupUseCase final : public NoResponseUseCase<SyncTaskGroupParams> {
public:
    SyncTaskGroupUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository);

    QCoro::Task<> call(SyncTaskGroupParams params) override;
    void syncTaskGroup(SyncTaskGroupParams params);
    void cancel() { runs_.cancel(); }
    void clearCache();
    // Never fail; each logs its error and keeps the rest of its list. Both belong to the latest
    // run: after cancel or the next run they stop at their next step (the request or write in
    // flight completes).
    QCoro::Task<> deleteServerData();
    QCoro::Task<> deleteDBData();

    const TaskGroupWork& work() const { return *work_; }
    // The ids of the lists the server listed as not deleted in the last run (none when its
    // listing was unavailable).
    std::optional<QSet<QString>> liveServerGroupIds() const;
    // The ids of the lists the last run had to insert and could not.
    QSet<QString> unplacedGroupIds() const { return work_->unplacedInserts; }

private:
    QCoro::Task<> run(RunToken token, SyncTaskGroupParams params);

    std::shared_ptr<NetRepository> net_;
    std::shared_ptr<DBRepository> db_;
    std::shared_ptr<TaskGroupWork> work_ = std::make_shared<TaskGroupWork>();
    SyncRuns runs_;
};

}  // namespace iw::calendar
