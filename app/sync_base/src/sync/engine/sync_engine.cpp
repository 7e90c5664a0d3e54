/*
 * Drives the sync: connection states, digest messages and local changes become tasks in one queue,
 * and the queue's status goes out as SyncMessages. A new connection starts a full sync. A message
 * or local change becomes a task of its own while a full sync runs or after one has succeeded;
 * otherwise it starts a full sync. The handlers must be attached before these events can be
 * served, and dispose() ends the work. Callbacks that can outlive the engine check a shared alive
 * flag first.
 */
#include "sync_base/sync/engine/sync_engine.h"

#include "bool_completion.h"

#include "sync_base/utils/logd.h"

#include "core/iw_error.h"
#include "lib_base/guarded_context.h"

#include <QTimer>

namespace iw::sync_base {
namespace {

const QString digestEvent = QStringLiteral("digest");

QString statusText(SyncStatus status) {
    switch (status) {
    case SyncStatus::idle: return QStringLiteral("SyncStatus.idle");
    case SyncStatus::syncing: return QStringLiteral("SyncStatus.syncing");
    case SyncStatus::error: return QStringLiteral("SyncStatus.error");
    }
    return {};
}

QString nullable(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

// A full sync started without waiting: its errors are logged.
QCoro::Task<> startFullSyncDetached(SyncEngine& engine) {
    // Nobody awaits this coroutine, so an exception has to end here. A false result, from a failed
    // task or a full sync already running, passes unlogged.
    try {
        co_await engine.startFullSync();
    } catch (const std::exception& error) {
        logd(QStringLiteral("SyncEngine startFullSync failed: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace

QString SyncMessage::toString() const {
    // The texts go in with one arg call, so a "%1" inside a message or an error is not taken for a
    // placeholder.
    return QStringLiteral("SyncMessage(status: %1, message: %2, error: %3, stackTrace: %4, progress: %5)")
        .arg(statusText(status), nullable(message), error ? errorText(error) : QStringLiteral("null"),
             error ? errorTrace(error).join(QLatin1Char('\n')) : QStringLiteral("null"),
             progress ? QString::number(*progress) : QStringLiteral("null"));
}

SyncEngine::SyncEngine(PushSocketClient& client) : socketManager_(digestEvent, client) {
    print(QStringLiteral("SyncEngine init"));
    queueSubscription_ = queue_.statusStream().listen([this](const TaskQueueStatus& status) { handleTaskQueueStatus(status); });
    socketListener_ = std::make_shared<SocketIoListener>(SocketIoListener{
        .onStateChange = [this](int state) { handleConnectionStateChange(state); },
        .onError = [](const SocketError&) {},
        .onData =
            [this](const std::optional<nlohmann::ordered_json>& data) {
                // handleMessage throws while no auto sync handler is set. The exception is stopped
                // here so that it does not travel into the socket code; the message is lost.
                try {
                    handleMessage(data);
                } catch (const std::exception& error) {
                    logd(QStringLiteral("SyncEngine message dropped: ") + QString::fromUtf8(error.what()));
                }
            },
    });
    // The listener must be in place before on(), which reports an existing connection at once.
    // handleConnectionStateChange can therefore run before this constructor returns.
    socketManager_.addListener(socketListener_);
    socketManager_.on();
}

SyncEngine::~SyncEngine() {
    *alive_ = false;
    // The alive flag is already false here, so tasks completed by the disposal leave the engine's
    // members alone.
    if (!disposed_) dispose();
}

void SyncEngine::registerEntityHandler(const QString& name, std::shared_ptr<IEntityHandler> handler) {
    // The handler must not be null. Registering a name again replaces the stored handler.
    IEntityHandler& source = *handler;
    handlers_[name] = handler;
    // The subscription holds the handler weakly and so does not keep it alive. Changes made while
    // disconnected are not queued; the full sync at the next connection stands in for them.
    changeSubscriptions_.push_back(source.changeStream().listen([this, weak = std::weak_ptr<IEntityHandler>(handler)](const DataChangeEvent& event) {
        const std::shared_ptr<IEntityHandler> listened = weak.lock();
        if (listened && connected_) startTask(*listened, event);
    }));
}

void SyncEngine::handleConnectionStateChange(int state) {
    if (state == SocketManagerClient::connected) {
        connected_ = true;
        if (!fullSyncHandler_) {
            // A connection already up is reported while the engine is made, before its owner
            // attached the handlers: the full sync starts once the owner's setup has run.
            QTimer::singleShot(0, [this, alive = alive_] {
                // By the time the event loop gets here the engine may be gone or disposed, or the
                // connection lost, so all three are tested, the alive flag first.
                if (*alive && !disposed_ && connected_) startDetached(startFullSyncDetached(*this));
            });
            return;
        }
        startDetached(startFullSyncDetached(*this));
    } else if (state == SocketManagerClient::disconnected) {
        // A lost connection stops new tasks for local changes; tasks already queued go on. States
        // other than these two change nothing.
        connected_ = false;
    }
}

// Gives false at once when a full sync is running and throws when there is no handler or its task
// is not a full one. Otherwise it waits for the task to end and gives its success; a task dropped
// from the queue counts as false.
QCoro::Task<bool> SyncEngine::startFullSync() {
    if (fullSyncRunning_) co_return false;
    if (!fullSyncHandler_) throw IwError(QStringLiteral("No full sync handler registered"));
    logd(QStringLiteral("SyncEngine startFullSync"));
    // stop() notes the waiting tasks to drop before it returns, so the full task added below is
    // not among them, even if the clearing has to wait for a running task.
    queue_.stop();
    // Until onComplete resets it, this flag turns further calls away and lets startTask queue
    // single changes.
    fullSyncRunning_ = true;
    const std::shared_ptr<SyncTask> task = fullSyncHandler_->createTask();
    if (!task || task->priority() != TaskPriority::full) {
        // A refusal leaves no full sync marked running for ever.
        fullSyncRunning_ = false;
        throw IwError(QStringLiteral("Not full sync"));
    }
    const auto completion = std::make_shared<BoolCompletion>();
    const std::shared_ptr<bool> alive = alive_;
    // Set before queue_.add, which may start the task at once. The completion is resolved even
    // when the engine is gone, so the waiting coroutine gets its answer.
    task->onComplete = [this, alive, completion](bool success) {
        if (*alive) fullSyncRunning_ = false;
        completion->complete(success);
    };
    task->onProgress = [this, alive](int progress) {
        if (!*alive) return;
        logd(QStringLiteral("SyncEngine full task progress: %1").arg(progress));
        updateMessage(SyncMessage{SyncStatus::syncing, std::nullopt, nullptr, progress});
    };
    queue_.add(task);
    logd(QStringLiteral("SyncEngine startFullSync success"));
    // A task that has already ended is no problem: wait() sees the stored result and does not
    // suspend.
    co_return co_await BoolCompletion::wait(completion);
}

void SyncEngine::startTask(IEntityHandler& handler, const DataChangeEvent& event) {
    if (!queue_.fullSyncSucceeded() && !fullSyncRunning_) {
        // The full sync covers the change.
        startDetached(startFullSyncDetached(*this));
        return;
    }
    const std::shared_ptr<SyncTask> task = handler.createTask(event);
    // A handler may answer an event with no task; nothing is queued then.
    if (!task) return;
    task->onProgress = [](int progress) { logd(QStringLiteral("SyncEngine auto task progress: %1").arg(progress)); };
    queue_.add(task);
}

void SyncEngine::handleMessage(const std::optional<nlohmann::ordered_json>& data) {
    print(QStringLiteral("SyncEngine receive message: ") + (data ? QString::fromStdString(data->dump()) : QStringLiteral("null")));
    if (!autoSyncHandler_) throw IwError(QStringLiteral("unregister auto sync handler"));
    // This copy keeps the handler alive through the loop, should autoSyncHandler_ change
    // meanwhile.
    const std::shared_ptr<IEntityHandler> handler = autoSyncHandler_;
    if (data && data->is_array()) {
        // One event for each element, so an empty array does nothing. With three elements and no
        // full sync yet, the first starts the full sync, and the other two are queued as tasks of
        // their own while it is still running.
        for (const nlohmann::ordered_json& element : *data)
            startTask(*handler, DataChangeEvent("autoSync", false, SyncOperation::update, element));
        return;
    }
    startTask(*handler, DataChangeEvent("autoSync", false, SyncOperation::update, data));
}

void SyncEngine::handleTaskQueueStatus(const TaskQueueStatus& status) {
    logd(QStringLiteral("SyncEngine queue status: ") + status.toString());
    // Tested first, so a failure is reported whatever else the status says.
    if (status.error) {
        updateMessage(SyncMessage{SyncStatus::error, QStringLiteral("Task execution error ") + errorText(status.error), status.error, std::nullopt});
    } else if (status.isProcessing) {
        // This message has no progress value; numbers come from the full task's onProgress.
        updateMessage(SyncMessage{SyncStatus::syncing, std::nullopt, nullptr, std::nullopt});
    } else if (lastMessage_.status != SyncStatus::idle) {
        updateMessage(SyncMessage{});
    }
}

void SyncEngine::updateMessage(SyncMessage message) {
    // Stored before it is sent, so a listener that causes another status finds the current message
    // in place.
    lastMessage_ = message;
    statusStream_.add(std::move(message));
}

void SyncEngine::stopSync() {
    // An error state counts as not idle, so the queue is stopped then too.
    if (lastMessage_.status != SyncStatus::idle) queue_.stop();
}

void SyncEngine::dispose() {
    disposed_ = true;
    // Cancelled first, so the clearing at the end sends out no more messages.
    queueSubscription_.cancel();
    if (fullSyncHandler_) fullSyncHandler_->dispose();
    if (autoSyncHandler_) autoSyncHandler_->dispose();
    handlers_.clear();
    changeSubscriptions_.clear();
    socketManager_.off();
    socketManager_.removeListener(socketListener_);
    // Waiting tasks are completed as failed, which releases a coroutine still waiting in
    // startFullSync.
    queue_.dispose();
}

}  // namespace iw::sync_base
