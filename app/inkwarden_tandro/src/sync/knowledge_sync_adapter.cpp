#include "sync/knowledge_sync_adapter.h"

#include "knowledge_base/sync/knowledge_sync_manager.h"

namespace iw::shell {
namespace {

using sync_base::ErrorCode;

QString codeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::DATA_FORMAT_ERROR: return QStringLiteral("DATA_FORMAT_ERROR");
    case ErrorCode::FILE_NOT_EXIST: return QStringLiteral("FILE_NOT_EXIST");
    case ErrorCode::HTTP: return QStringLiteral("HTTP");
    case ErrorCode::ILLEGAL_CHARACTERS: return QStringLiteral("ILLEGAL_CHARACTERS");
    case ErrorCode::MD5_ERROR: return QStringLiteral("MD5_ERROR");
    case ErrorCode::NAME_TOO_LONG: return QStringLiteral("NAME_TOO_LONG");
    case ErrorCode::NETWORK: return QStringLiteral("NETWORK");
    case ErrorCode::PATH_ILLEGAL: return QStringLiteral("PATH_ILLEGAL");
    case ErrorCode::SERVER_EMPTY: return QStringLiteral("SERVER_EMPTY");
    case ErrorCode::SQL_ERROR: return QStringLiteral("SQL_ERROR");
    case ErrorCode::UNKNOWN: return QStringLiteral("UNKNOWN");
    case ErrorCode::UPDATE_SYSTEM: return QStringLiteral("UPDATE_SYSTEM");
    case ErrorCode::UploadMarkFileLost: return QStringLiteral("UploadMarkFileLost");
    }
    return {};
}

std::optional<QString> syncErrorCode(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const sync_base::SyncException& failure) {
        return codeName(failure.code());
    } catch (...) {
        return std::nullopt;
    }
}

KnowledgeSyncMessage shellMessage(const sync_base::SyncMessage& message) {
    KnowledgeSyncMessage shown;
    switch (message.status) {
    case sync_base::SyncStatus::idle: shown.status = KnowledgeSyncStatus::idle; break;
    case sync_base::SyncStatus::syncing: shown.status = KnowledgeSyncStatus::syncing; break;
    case sync_base::SyncStatus::error: shown.status = KnowledgeSyncStatus::error; break;
    }
    shown.progress = message.progress;
    shown.errorCode = syncErrorCode(message.error);
    return shown;
}

}  // namespace

KnowledgeSyncAdapter::KnowledgeSyncAdapter(knowledge_base::KnowledgeSyncManager& manager) : manager_(manager) {
    // The manager's own listener came first, so its status text is current when this one runs.
    subscription_ = manager_.statusStream().listen([this](const sync_base::SyncMessage& message) { emit messageChanged(shellMessage(message)); });
}

bool KnowledgeSyncAdapter::isInitialized() const { return manager_.isInitialized(); }
void KnowledgeSyncAdapter::init() { manager_.init(); }
QCoro::Task<> KnowledgeSyncAdapter::reinitialize() { return manager_.reinitialize(); }
QCoro::Task<> KnowledgeSyncAdapter::stopSync() { return manager_.stopSync(); }

QCoro::Task<> KnowledgeSyncAdapter::startFullSync() {
    QCoro::Task<bool> running = manager_.startFullSync();
    co_await std::move(running);
}

void KnowledgeSyncAdapter::dispose() { manager_.dispose(); }
KnowledgeSyncMessage KnowledgeSyncAdapter::lastMessage() const { return shellMessage(manager_.currentMessage()); }
std::optional<QString> KnowledgeSyncAdapter::statusText() const { return manager_.lastMessage(); }

std::shared_ptr<KnowledgeSyncManager> processKnowledgeSync() {
    static const auto adapter = std::make_shared<KnowledgeSyncAdapter>(knowledge_base::KnowledgeSyncManager::instance());
    return adapter;
}

}  // namespace iw::shell
