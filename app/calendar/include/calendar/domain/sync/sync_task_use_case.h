#pragma once
// SyncTaskUseCase: the second half of a sync run, the account's tasks brought into step both
// ways. Steps: load both sides (the server's full listing, 20 a page), compare server to local,
// the order reset around the incoming tasks, compare local to server, then local inserts, local
// updates, server inserts, server updates in batches of 20, server deletions, local deletions.
//
// A task present on both sides and deleted on neither is merged per group of fields: content by
// lastModified, list order by sortTime, planned order by plannedSortTime, the newer side of each
// winning; the merged copy is written where it is older.
//
// Beyond the plain rules: a server task the local store would refuse (no taskId or title) is
// skipped with a log line; a task whose server delete was not confirmed (and which the server
// still lists as live) keeps its local tombstone for the next run; a number the order reset
// changes by renumbering a list gets the present time like a moved one, so both sides keep the
// same numbers; and, when the driver passes
// the ids of the lists the server holds, a task of a list gone on both sides is deleted on the
// server too, while one of a list not yet stored here waits for the next run. One run at a time.

#include "calendar/common/use_case.h"
#include "calendar/data/net/net_repository.h"
#include "calendar/domain/db_repository.h"
#include "calendar/domain/sync/sync_run.h"

#include <QSet>

#include <functional>

namespace iw::calendar {

inline constexpr std::size_t taskUpdateBatch = 20;

struct SyncTaskParams {
    std::function<void(Either<bool>)> callback;
    // The ids of the lists the server lists as live in this run (none: not known).
    std::optional<QSet<QString>> liveServerGroupIds = std::nullopt;
    // The lists whose insert failed in this run. Their tasks are not sent: another device would
    // find the task in a list the server does not hold, take the list for deleted and delete the
    // task. They go once their list reached the server.
    QSet<QString> unplacedGroupIds = {};
};

struct TaskWork {
    TaskList deleteLocal, insertLocal, updateLocal, deleteNet, insertNet, updateNet;
};

class SyncTaskUseCase final : public NoResponseUseCase<SyncTaskParams> {
public:
    SyncTaskUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository);

    QCoro::Task<> call(SyncTaskParams params) override;
    void syncTask(SyncTaskParams params);
    void cancel() { runs_.cancel(); }
    void clearCache() { work_ = std::make_shared<TaskWork>(); }
    const TaskWork& work() const { return *work_; }

private:
    QCoro::Task<> run(RunToken token, SyncTaskParams params);

    std::shared_ptr<NetRepository> net_;
    std::shared_ptr<DBRepository> db_;
    std::shared_ptr<TaskWork> work_ = std::make_shared<TaskWork>();
    SyncRuns runs_;
};

}  // namespace iw::calendar
