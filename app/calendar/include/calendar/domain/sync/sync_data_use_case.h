#pragma once
// SyncDataUseCase: the one entry of the to-do sync. A request passes when forced or when the
// to-do socket is connected (state 2), and when the binding check does not answer unbind or
// fail; passing requests restart a 3-second debounce, so a burst makes one run with the last
// request's parameters. A run checks the binding again, waits (at most 30 s) for the previous
// run's completion, cancels it, then runs the task-list half, the task half and the deletion of
// the lists the first half found deleted. Only the run's own request hears its result; a
// skipped, superseded or cancelled request hears nothing.
//
// Each run carries its number; after cancel (or the next run) nothing of the old run reaches
// the new one, though its request or write in flight completes. dispose() also stops the
// pending debounce and drops the requests still in their binding check, so nothing starts
// afterwards. Every step is logged through logd.
// UI thread.

#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/domain/sync/get_bind_status_use_case.h"
#include "calendar/domain/sync/sync_task_group_use_case.h"
#include "calendar/domain/sync/sync_task_use_case.h"
#include "core/clock.h"

#include <QObject>

namespace iw::calendar {

struct SyncDataParams {
    bool force = false;
    std::function<void(Either<bool>)> callback;
};

// The one-shot completion of a run.
class SyncCompletion : public QObject {
    Q_OBJECT
public:
    bool isGiven() const { return given_; }
    void give();

signals:
    void given();

private:
    bool given_ = false;
};

class SyncDataUseCase final : public QObject, public NoResponseUseCase<SyncDataParams> {
    Q_OBJECT
public:
    // The socket repository and the binding check's repository default to the registry's.
    SyncDataUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository,
                    std::shared_ptr<SocketRepository> socketRepository = nullptr,
                    std::shared_ptr<GetBindStatusUseCase> bindStatus = nullptr);
    ~SyncDataUseCase() override;

    QCoro::Task<> call(SyncDataParams params) override;
    void cancel();
    // cancel and the pending debounce stopped.
    void dispose();
    // An accepted request waits for its debounce.
    bool isDebouncing() const { return debounce_->isActive(); }

    SyncTaskGroupUseCase& taskGroupHalf() { return *syncTaskGroupUseCase_; }
    SyncTaskUseCase& taskHalf() { return *syncTaskUseCase_; }

private:
    QCoro::Task<bool> isBound();
    QCoro::Task<> executeSync(SyncDataParams params);
    void syncData(SyncDataParams params);
    void onGroupsDone(RunToken token, SyncDataParams params, Either<bool> result);
    QCoro::Task<> onTasksDone(RunToken token, SyncDataParams params, Either<bool> result);
    void endRun(RunToken token);

    std::shared_ptr<SocketRepository> socketRepository_;
    std::shared_ptr<SyncTaskGroupUseCase> syncTaskGroupUseCase_;
    std::shared_ptr<SyncTaskUseCase> syncTaskUseCase_;
    std::shared_ptr<GetBindStatusUseCase> getBindStatusUseCase_;
    std::shared_ptr<SyncCompletion> completion_;
    std::unique_ptr<Timer> debounce_;
    std::optional<SyncDataParams> pending_;
    std::uint64_t disposals_ = 0;  // a request whose binding check outlives a dispose is dropped
    SyncRuns runs_;
};

}  // namespace iw::calendar
