#pragma once
// AutoSyncUseCase: the push socket's to-do notices and connections turned into unforced sync
// requests. call starts the socket, asks once, and has every later connection (state 2) and
// "to-do" notice ask again; onSync runs after each run so started has ended. stop unsubscribes
// (the last state then reads 0 until the next change after a new start). UI thread.

#include "calendar/data/socket/socket_io_data_source.h"
#include "calendar/domain/sync/sync_data_use_case.h"

#include <QPointer>

namespace iw::calendar {

struct AutoSyncParams {
    std::function<void()> onSync;
    QPointer<SyncDataUseCase> syncDataUseCase;
};

class AutoSyncUseCase final : public UseCase<bool, AutoSyncParams> {
public:
    // The socket repository defaults to the registry's.
    explicit AutoSyncUseCase(std::shared_ptr<SocketRepository> socketRepository = nullptr);

    QCoro::Task<Either<bool>> call(AutoSyncParams params) override;
    void onStartSync(const AutoSyncParams& params);
    void stop() { socketRepository_->stopSocket(); }

private:
    std::shared_ptr<SocketRepository> socketRepository_;
};

}  // namespace iw::calendar
