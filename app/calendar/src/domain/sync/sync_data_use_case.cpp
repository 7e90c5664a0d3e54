/*
 * Drives a whole sync run: groups first, then tasks, and at the end the deletes of groups. A
 * request passes the socket and bind checks in call and waits in pending_ for the debounce timer;
 * executeSync then waits for the previous run before syncData starts the next. Each run has a
 * RunToken, which stops late answers of a cancelled run, and a SyncCompletion, which tells a
 * waiting run that it has ended.
 */
#include "calendar/domain/sync/sync_data_use_case.h"

#include "calendar/common/logd.h"
#include "lib_base/guarded_context.h"
#include "plugin_note/injection.h"

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace iw::calendar {
namespace {

using namespace std::chrono_literals;

constexpr auto debounceTime = 3s;
constexpr auto previousRunWait = 30s;

void log(const QString& text) { logd(QStringLiteral("SyncDataUseCase ") + text); }

QString bindText(const Either<DeviceBindStatus>& answer) {
    if (answer.isFailure()) return answer.failureRef().message;
    switch (answer.valueRef()) {
    case DeviceBindStatus::binding: return QStringLiteral("DeviceBindStatus.binding");
    case DeviceBindStatus::notBond: return QStringLiteral("DeviceBindStatus.notBond");
    case DeviceBindStatus::unbind: return QStringLiteral("DeviceBindStatus.unbind");
    }
    return {};
}

}  // namespace

// Emits the signal at most once. The flag is set before the emit, so a slot that calls give again
// returns at once.
void SyncCompletion::give() {
    if (given_) return;
    given_ = true;
    emit given();
}

SyncDataUseCase::SyncDataUseCase(std::shared_ptr<NetRepository> netRepository, std::shared_ptr<DBRepository> dbRepository,
                                 std::shared_ptr<SocketRepository> socketRepository, std::shared_ptr<GetBindStatusUseCase> bindStatus)
    : socketRepository_(socketRepository ? std::move(socketRepository) : note::injection::locator().find<SocketRepository>()),
      syncTaskGroupUseCase_(std::make_shared<SyncTaskGroupUseCase>(netRepository, dbRepository)),
      syncTaskUseCase_(std::make_shared<SyncTaskUseCase>(netRepository, dbRepository)),
      getBindStatusUseCase_(bindStatus ? std::move(bindStatus)
                                       : std::make_shared<GetBindStatusUseCase>(note::injection::locator().find<NetRepository>())),
      debounce_(clock().createTimer()) {
    connect(debounce_.get(), &Timer::timeout, this, [this] {
        if (!pending_) return;
        SyncDataParams params = std::move(*pending_);
        // Moving the value out does not empty the optional; without the reset a later timeout
        // would start a run with moved-from parameters.
        pending_.reset();
        startDetached(executeSync(std::move(params)));
        log(QStringLiteral("debounce 3s then executeSync"));
    });
}

SyncDataUseCase::~SyncDataUseCase() { dispose(); }

QCoro::Task<bool> SyncDataUseCase::isBound() {
    const std::shared_ptr<GetBindStatusUseCase> check = getBindStatusUseCase_;
    QCoro::Task<Either<DeviceBindStatus>> asking = check->call();
    const Either<DeviceBindStatus> answer = co_await std::move(asking);
    log(QStringLiteral("_isBound result:") + bindText(answer));
    // Only a failed check or the unbind status blocks a sync; binding and notBond both let it
    // through.
    co_return answer.isValue() && answer.valueRef() != DeviceBindStatus::unbind;
}

QCoro::Task<> SyncDataUseCase::call(SyncDataParams params) {
    const QPointer<SyncDataUseCase> self(this);
    // dispose can run while this object lives on, which the QPointer cannot show. A counter that
    // changed during the await reveals it.
    const std::uint64_t disposals = disposals_;
    const int state = socketRepository_->getSocketState();
    log(QStringLiteral("call getSocketState:%1").arg(state));
    // An unforced request is dropped unless the socket state is 2. Force skips this test, but not
    // the bind check below.
    if (!params.force && state != 2) {
        log(QStringLiteral("skip sync: force=%1, socketState=%2").arg(params.force ? QStringLiteral("true") : QStringLiteral("false")).arg(state));
        co_return;
    }
    QCoro::Task<bool> checking = isBound();
    const bool bound = co_await std::move(checking);
    // Disposed meanwhile: the request is dropped with the rest.
    if (!self || disposals != disposals_) co_return;
    if (!bound) {
        log(QStringLiteral("skip sync: device not bound"));
        co_return;
    }
    // There is one slot for waiting requests: a second request accepted before the timer fires
    // replaces the first, and only the callback of the second is used.
    pending_ = std::move(params);
    debounce_->start(debounceTime);
}

QCoro::Task<> SyncDataUseCase::executeSync(SyncDataParams params) {
    const QPointer<SyncDataUseCase> self(this);
    // Asked again because the device may have been unbound while the request waited for the timer.
    QCoro::Task<bool> checking = isBound();
    const bool bound = co_await std::move(checking);
    if (!self) co_return;
    if (!bound) {
        log(QStringLiteral("_executeSync aborted: not bound"));
        co_return;
    }
    // Holding the completion locally keeps the awaited object alive even when completion_ is
    // replaced in the meantime.
    const std::shared_ptr<SyncCompletion> previous = completion_;
    if (previous && !previous->isGiven()) {
        const std::unique_ptr<Timer> waitLimit = clock().createTimer();
        // The time limit gives the old completion itself, which wakes the await below. A run that
        // has not ended after 30 seconds therefore no longer holds back the next one.
        connect(waitLimit.get(), &Timer::timeout, previous.get(), [previous] {
            log(QStringLiteral("time out waiting previous sync"));
            previous->give();
        });
        waitLimit->start(previousRunWait);
        co_await qCoro(previous.get(), &SyncCompletion::given);
        waitLimit->stop();
        if (!self) co_return;
        log(QStringLiteral("previous sync completed"));
    }
    syncData(std::move(params));
    log(QStringLiteral("start _syncData"));
}

// Starts a run after ending the one before it. cancel must come first: it works on the current
// completion and token, and after the two lines that follow it those would belong to the new run.
void SyncDataUseCase::syncData(SyncDataParams params) {
    cancel();
    completion_ = std::make_shared<SyncCompletion>();
    const RunToken token = runs_.begin();
    log(QStringLiteral("add action: syncTaskGroup"));
    log(QStringLiteral("_syncTaskGroup start"));
    const QPointer<SyncDataUseCase> self(this);
    // The answer may arrive after this object is gone or another run has begun, so both the
    // pointer and the token are tested before it is used.
    startDetached(syncTaskGroupUseCase_->call(SyncTaskGroupParams{[self, token, params](Either<bool> result) {
        if (self && token.alive()) self->onGroupsDone(token, params, std::move(result));
    }}));
    log(QStringLiteral("action: syncTaskGroup"));
}

// Second stage, entered when the group sync reports. A failure ends the run here and no tasks are
// synced.
void SyncDataUseCase::onGroupsDone(RunToken token, SyncDataParams params, Either<bool> result) {
    if (result.isFailure()) {
        log(QStringLiteral("_syncTaskGroup error:") + result.failureRef().message);
        endRun(token);
        params.callback(std::move(result));
        return;
    }
    log(QStringLiteral("_syncTaskGroup success, go syncTask"));
    const QPointer<SyncDataUseCase> self(this);
    // The group stage's results go into the task sync: the ids of lists alive on the server, and
    // the groups whose insert was not confirmed. They can be read only now, after that stage has
    // filled them.
    SyncTaskParams taskParams{[self, token, params](Either<bool> taskResult) {
                                  if (self && token.alive()) startDetached(self->onTasksDone(token, params, std::move(taskResult)));
                              },
                              syncTaskGroupUseCase_->liveServerGroupIds(), syncTaskGroupUseCase_->unplacedGroupIds()};
    startDetached(syncTaskUseCase_->call(std::move(taskParams)));
    log(QStringLiteral("action: syncTask"));
}

QCoro::Task<> SyncDataUseCase::onTasksDone(RunToken token, SyncDataParams params, Either<bool> result) {
    if (result.isFailure()) {
        endRun(token);
        params.callback(std::move(result));
        log(QStringLiteral("_syncTask error:") + result.failureRef().message);
        co_return;
    }
    const std::shared_ptr<SyncTaskGroupUseCase> groups = syncTaskGroupUseCase_;
    // The server's deletes go first, because deleteDBData keeps the local groups whose delete the
    // server has not confirmed.
    QCoro::Task<> deletingServer = groups->deleteServerData();
    co_await std::move(deletingServer);
    // The destructor also cancels the runs, so a live token means that this object still exists
    // after the await.
    if (!token.alive()) co_return;
    QCoro::Task<> deletingLocal = groups->deleteDBData();
    co_await std::move(deletingLocal);
    if (!token.alive()) co_return;
    log(QStringLiteral("_syncTask success, cleanup then finish"));
    log(QStringLiteral("action: syncFinish"));
    // The run ends before its caller hears of it: the callback may drop this driver.
    endRun(token);
    params.callback(Either<bool>::value(true));
}

// Does nothing for an outdated token, so a late run cannot complete the run that replaced it. A
// completion already given is left alone as well.
void SyncDataUseCase::endRun(RunToken token) {
    if (!token.alive() || !completion_ || completion_->isGiven()) return;
    log(QStringLiteral("_syncEnd"));
    completion_->give();
}

// Completes the current run without calling its callback, then ends its token and both sub-syncs.
// With no run in progress only the cancels take effect.
void SyncDataUseCase::cancel() {
    if (completion_ && !completion_->isGiven()) {
        log(QStringLiteral("_syncEnd"));
        completion_->give();
    }
    runs_.cancel();
    syncTaskGroupUseCase_->cancel();
    syncTaskUseCase_->cancel();
    log(QStringLiteral("cancel"));
}

void SyncDataUseCase::dispose() {
    // Tells a call that is still waiting for its bind check to drop its request; stopping the
    // timer would not reach it.
    ++disposals_;
    debounce_->stop();
    pending_.reset();
    cancel();
}

}  // namespace iw::calendar
