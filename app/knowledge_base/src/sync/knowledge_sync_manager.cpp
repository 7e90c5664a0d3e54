/*
 * Owns the sync engine for knowledge entries and bases, feeds it local changes and turns its
 * status into text for display. Engine messages pass through status_ to onStatus, which keeps the
 * latest message and its text. The engine and its subscriptions are built by init and closed by
 * dispose, while the two entity handlers outlive them and are registered again with each new
 * engine. An account switch goes through reinitialize, which stops the running work before it
 * replaces the engine.
 */
#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "knowledge_base/core/utils/log.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "sync_base/utils/error_help.h"
#include "sync_base/utils/logd.h"

#include <qcoro/qcorotimer.h>

#include <QTimer>

namespace iw::knowledge_base {
namespace {

sync_base::SyncOperation engineOperation(SyncOperation operation) {
    switch (operation) {
    case SyncOperation::create: return sync_base::SyncOperation::create;
    case SyncOperation::update: return sync_base::SyncOperation::update;
    case SyncOperation::delete_: return sync_base::SyncOperation::delete_;
    }
    // Reached just for a value outside the enumerators, which is then treated as an update.
    return sync_base::SyncOperation::update;
}

KnowledgeSyncManagerCollaborators withDefaults(KnowledgeSyncManagerCollaborators c) {
    // Each collaborator is filled in on its own, so a caller can supply one and keep the defaults
    // for the rest.
    if (!c.makeEngine) c.makeEngine = [] { return std::make_unique<sync_base::SyncEngine>(); };
    // Suspends the coroutine without blocking the thread. The timer lives in the coroutine frame
    // and so lasts until it fires.
    if (!c.pause) c.pause = [](std::chrono::milliseconds pause) -> QCoro::Task<> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(pause);
        co_await timer;
    };
    if (!c.parseError) c.parseError = [](const std::exception_ptr& error) { return sync_base::error_help::parseError(error); };
    return c;
}

}  // namespace

// The error parser is called for the error status alone, so message.error needs no value in the
// other cases.
QString knowledgeSyncStatusText(const sync_base::SyncMessage& message,
                                const std::function<sync_base::ErrorState(const std::exception_ptr&)>& parseError) {
    switch (message.status) {
    case sync_base::SyncStatus::error:
        return tr(QStringLiteral("file_explorer_sync_sync_failed")) + QLatin1Char('\n') + parseError(message.error).message;
    case sync_base::SyncStatus::idle: return tr(QStringLiteral("file_explorer_sync_sync_success"));
    case sync_base::SyncStatus::syncing:
        return tr(QStringLiteral("file_explorer_sync_syncing")) + QLatin1Char(' ') +
               (message.progress ? QString::number(*message.progress) + QLatin1Char('%') : QString());
    }
    return {};
}

KnowledgeSyncManager& KnowledgeSyncManager::instance() {
    // Created on first use, and C++ makes that creation thread-safe.
    static KnowledgeSyncManager manager;
    return manager;
}

std::shared_ptr<KnowledgeChangeNotifier> knowledgeSyncNotifier() {
    // The manager lives as long as the process; the pointer does not own it.
    return std::shared_ptr<KnowledgeChangeNotifier>(std::shared_ptr<void>(), &KnowledgeSyncManager::instance());
}

// The defaults must be in place before init runs, because init calls makeEngine.
KnowledgeSyncManager::KnowledgeSyncManager(Collaborators collaborators) : collaborators_(withDefaults(std::move(collaborators))) { init(); }

KnowledgeSyncManager::~KnowledgeSyncManager() {
    *alive_ = false;
    dispose();
}

void KnowledgeSyncManager::init() {
    sync_base::print(QStringLiteral("KnowledgeSyncManager init"));
    // A second call is harmless: it would otherwise replace a live engine and its subscription.
    if (initialized_) return;
    engine_ = collaborators_.makeEngine();
    engine_->setFullSyncHandler(std::make_shared<FullSyncHandler>());
    engine_->setAutoSyncHandler(std::make_shared<AutoSyncHandler>());
    engine_->registerEntityHandler(QStringLiteral("knowledge"), knowledgeHandler_);
    engine_->registerEntityHandler(QStringLiteral("base"), baseHandler_);
    engineSubscription_ = engine_->statusStream().listen([this](const sync_base::SyncMessage& message) { status_.add(message); });
    // dispose clears this subscription, so a later init sets it up again. The check keeps one
    // listener at a time; two would process each message twice.
    if (!ownSubscription_) ownSubscription_ = status_.listen([this](const sync_base::SyncMessage& message) { onStatus(message); });
    // Set last, so that an exception on the way leaves the manager uninitialised.
    initialized_ = true;
    logd(QStringLiteral("KnowledgeSyncManager init success"));
}

void KnowledgeSyncManager::onStatus(const sync_base::SyncMessage& message) {
    logd(QStringLiteral("knowledgeSyncManager _queueStatusSubscription onReceived error: ") + message.toString());
    currentMessage_ = message;
    lastMessage_ = knowledgeSyncStatusText(message, collaborators_.parseError);
    sync_base::print(QStringLiteral("_lastMessage :") + *lastMessage_);
}

QCoro::Task<> KnowledgeSyncManager::reinitialize() {
    sync_base::print(QStringLiteral("KnowledgeSyncManager reinitialize for account switch"));
    try {
        QCoro::Task<> stopping = stopSync();
        co_await std::move(stopping);
    } catch (const std::exception& error) {
        // A failed stop is logged and does not prevent the switch; the old engine is disposed next
        // in any case.
        logd(QStringLiteral("KnowledgeSyncManager reinitialize stopSync error: ") + QString::fromUtf8(error.what()) + QStringLiteral(" maybe has stopped"));
    }
    if (initialized_) dispose();
    initialized_ = false;
    // Cleared so that the previous account's status is not shown for the new one.
    currentMessage_ = sync_base::SyncMessage{};
    lastMessage_.reset();
    init();
    sync_base::print(QStringLiteral("KnowledgeSyncManager reinitialize completed"));
}

void KnowledgeSyncManager::dispose() {
    // Makes repeated calls harmless, such as the destructor's call after an earlier dispose.
    if (!initialized_) return;
    engine_->dispose();
    initialized_ = false;
    engineSubscription_.cancel();
    ownSubscription_.reset();
}

QCoro::Task<> KnowledgeSyncManager::stopSync() {
    if (!engine_) co_return;
    // Cancelling comes before clearing, because waiting for the queue first could mean waiting for
    // the whole running task.
    engine_->stopSync();
    // The running task has been cancelled; its end is awaited, so nothing it sends outlives this.
    QCoro::Task<> cleared = engine_->queue().clear();
    co_await std::move(cleared);
}

QCoro::Task<bool> KnowledgeSyncManager::startFullSync() {
    QCoro::Task<bool> running = engine_->startFullSync();
    co_return co_await std::move(running);
}

void KnowledgeSyncManager::notifyLocalKnowledgeChange(std::int64_t id, SyncOperation operation) {
    knowledgeHandler_->notifyLocalChange(id, engineOperation(operation));
}

// Returns without waiting for all notifications; long lists are worked off in the background.
void KnowledgeSyncManager::notifyLocalKnowledgeChange(const std::vector<std::int64_t>& ids, SyncOperation) {
    startDetached(_notifyKnowledgeChangesWithDelay(ids));
}

void KnowledgeSyncManager::notifyLocalKnowledgeChange(const Json& ids, SyncOperation operation) {
    if (ids.is_number_integer()) {
        notifyLocalKnowledgeChange(ids.get<std::int64_t>(), operation);
        return;
    }
    if (!ids.is_array()) return;
    std::vector<std::int64_t> list;
    for (const Json& id : ids) {
        // One element that is not an integer drops the whole list: [1, "x", 3] notifies nothing,
        // not even 1.
        if (!id.is_number_integer()) return;
        list.push_back(id.get<std::int64_t>());
    }
    notifyLocalKnowledgeChange(list, operation);
}

void KnowledgeSyncManager::notifyLocalBaseChange(std::int64_t baseId, SyncOperation operation) {
    baseHandler_->notifyLocalChange(baseId, engineOperation(operation));
}

QCoro::Task<> KnowledgeSyncManager::_notifyKnowledgeChangesWithDelay(std::vector<std::int64_t> ids) {
    // The handler and the pause function are copied up front, so that the detached coroutine does
    // not reach back into the manager after a pause.
    const std::shared_ptr<KnowledgeHandler> handler = knowledgeHandler_;
    const auto pause = collaborators_.pause;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        handler->notifyLocalChange(ids[i], sync_base::SyncOperation::delete_);
        // Pauses after each full batch, but not after the last id. With a batch of 10, 25 ids
        // pause after the 10th and 20th, and 20 ids just after the 10th.
        if ((i + 1) % notifyBatch == 0 && i + 1 < ids.size()) {
            QCoro::Task<> pausing = pause(notifyPause);
            co_await std::move(pausing);
        }
    }
}

}  // namespace iw::knowledge_base
