#include "sync/file_sync_status_service.h"

#include "lib_base/alog.h"
#include "lib_base/translation.h"
#include "new_sync/net/socket_status_sink.h"

namespace iw::shell {
namespace {

QString failed(const QString& detail) { return iw::tr(QStringLiteral("file_explorer_sync_sync_failed")) + QLatin1Char('\n') + detail; }

std::optional<QString> statusText(SocketStatus status, const QString& message) {
    switch (status) {
    case SocketStatus::connectTimeout: return failed(iw::tr(QStringLiteral("file_explorer_connectiontimeout")));
    case SocketStatus::netError: return failed(iw::tr(QStringLiteral("file_explorer_sync_net_error")));
    case SocketStatus::syncing: return iw::tr(QStringLiteral("file_explorer_sync_syncing")) + QLatin1Char(' ') + message;
    case SocketStatus::syncFinish: return iw::tr(QStringLiteral("file_explorer_sync_sync_success"));
    case SocketStatus::syncFail:
    case SocketStatus::clickSync: return failed(message);
    case SocketStatus::waiting: return iw::tr(QStringLiteral("file_explorer_sync_other_device_are_syning"));
    case SocketStatus::connecting: return iw::tr(QStringLiteral("file_explorer_connecting"));
    default: return std::nullopt;
    }
}

}  // namespace

FileSyncStatusService::FileSyncStatusService(std::shared_ptr<SyncManager> syncManager) : syncManager_(std::move(syncManager)) {}

void FileSyncStatusService::onInit() {
    file_sync::setSocketStatusSink([this](SocketStatus status, const QString& message, const std::optional<file_sync::ErrorState>& state) {
        std::optional<SyncErrorState> shown;
        if (state) shown = SyncErrorState{state->errorCode ? file_sync::errorCodeName(*state->errorCode) : QString(), state->message, state->url};
        showSocketStatus(status, message, std::move(shown));
    });
    syncManager_->init();
}

void FileSyncStatusService::onClose() { file_sync::setSocketStatusSink({}); }

void FileSyncStatusService::showSocketStatus(SocketStatus status, const QString& message,
                                             std::optional<SyncErrorState> newState) {
    socketStatus_ = status;
    lastMessage_ = statusText(status, message);
    newState_ = std::move(newState);
    ALog(QStringLiteral("SyncStatusService showSocketStatus() _socketStatus ") + socketStatusText(status) +
         QStringLiteral(" lastMessage ") + lastMessage_.value_or(QStringLiteral("null")));
    emit socketStatusChanged(status);
}

QCoro::Task<> FileSyncStatusService::startAllSync() {
    ALog(QStringLiteral("_startAllSync false true"));
    co_await syncManager_->startFullSync();
}

}  // namespace iw::shell
