#include "calendar/domain/sync/auto_sync_use_case.h"

#include "lib_base/guarded_context.h"
#include "plugin_note/injection.h"

#include <QDebug>

namespace iw::calendar {
namespace {

// One unforced request; the driver decides whether it runs.
void requestSync(const AutoSyncParams& params) {
    if (!params.syncDataUseCase) return;
    const std::function<void()> onSync = params.onSync;
    startDetached(params.syncDataUseCase->call(SyncDataParams{false, [onSync](Either<bool> result) {
        if (result.isFailure()) qDebug().noquote() << "AutoSyncUseCase syncDataFailed:" << result.failureRef().message;
        if (onSync) onSync();
    }}));
}

}  // namespace

AutoSyncUseCase::AutoSyncUseCase(std::shared_ptr<SocketRepository> socketRepository)
    : socketRepository_(socketRepository ? std::move(socketRepository) : note::injection::locator().find<SocketRepository>()) {}

QCoro::Task<Either<bool>> AutoSyncUseCase::call(AutoSyncParams params) {
    socketRepository_->startSocket();
    onStartSync(params);
    // The socket's listener outlives this use case: it holds only the parameters.
    socketRepository_->setOnStartSync([params] { requestSync(params); });
    co_return Either<bool>::value(true);
}

void AutoSyncUseCase::onStartSync(const AutoSyncParams& params) { requestSync(params); }

}  // namespace iw::calendar
