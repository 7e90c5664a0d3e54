#include "new_sync/sync_manager.h"

#include "new_sync/skipped_files_dialog.h"
#include "manager/sync_completion.h"

#include "new_sync/db/sync_session.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/msg/message_mediator.h"
#include "new_sync/net/cloud_mgr.h"
#include "new_sync/net/socket_status_sink.h"

#include "lib_base/alog.h"
#include "lib_base/ext_string.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/log_safe.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/translation.h"

#include <uuid/uuid.h>

namespace iw::file_sync {
namespace {

MessageMediator<SyncRunnable>& mediator() { return MessageMediator<SyncRunnable>::instance(); }

// A time-based (version 1) UUID in its 36-character text form.
QString newSessionId() {
    uuid_t id;
    uuid_generate_time(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return QString::fromLatin1(text);
}

QString percent(double share) { return QString::number(static_cast<std::int64_t>(share)) + QLatin1Char('%'); }

bool isSuccess(SyncRunnableStatus status) {
    return status == SyncRunnableStatus::manual_success || status == SyncRunnableStatus::auto_success;
}
bool isFailure(SyncRunnableStatus status) {
    return status == SyncRunnableStatus::manual_failed || status == SyncRunnableStatus::auto_failed;
}

}  // namespace

QString operationStatusText(OperationType type) {
    switch (type) {
    case OperationType::delete_: return tr(QStringLiteral("file_explorer_sync_process_delete_file"));
    case OperationType::move: return tr(QStringLiteral("file_explorer_sync_process_rename_file"));
    case OperationType::createFolder: return tr(QStringLiteral("file_explorer_sync_process_create_folder"));
    case OperationType::upload: return tr(QStringLiteral("file_explorer_sync_process_upload_file"));
    case OperationType::download: return tr(QStringLiteral("file_explorer_sync_process_download_file"));
    case OperationType::fetchList: return tr(QStringLiteral("file_explorer_sync_get_iclound_files"));
    case OperationType::scanList: return tr(QStringLiteral("file_explorer_sync_file_scaning"));
    case OperationType::copy: return tr(QStringLiteral("file_explorer_sync_process_copy"));
    case OperationType::scanFile: return tr(QStringLiteral("file_explorer_sync_file_scaning_filename"));
    }
    return {};
}

std::optional<QString> operationProgressText(const OperationProgressInput& in, const QString& text, const QString& path) {
    if (in.queueTotal <= 0) return std::nullopt;
    const double total = double(in.queueTotal);
    const double ended = double(in.queueCompleted) / total * 100;
    double share = 0;
    if (in.fullSyncRunning) {
        if (!in.scanFinished) return std::nullopt;
        // The five preparation steps count as five of the full sync's units of work.
        const double whole = std::min<double>(100, std::int64_t(double(in.fullSyncTaskCompleted + 5) / double(in.fullSyncTaskCount + 5) * 100));
        share = std::int64_t(whole / total);
        ALog(QStringLiteral("SyncManager onOperation() taskProgress %1").arg(std::int64_t(share)), ALogMode::warning);
    } else if (in.max < 1) {
        return percent(ended) + QLatin1Char(' ') + text + path;
    } else {
        share = std::int64_t(double(in.progress * 100 / in.max) / total);
    }
    return percent(ended + share) + QLatin1Char(' ') + text + path;
}

// What the tasks and the automatic sync reach the manager through: it forwards while the
// manager lives, so a task that outlives it reports to nobody.
class SyncManager::Relay final : public AutoSyncOwner, public IFileSyncListener {
public:
    explicit Relay(std::weak_ptr<SyncManager> manager) : manager_(std::move(manager)) {}

    void startFullSync() override {
        if (const auto manager = manager_.lock()) startDetached(manager->startFullSync());
    }
    void onFromLocal(const SyncRecord& record) override { with([&](SyncManager& m) { m.onFromLocal(record); }); }
    void onFromCloud(const QString& serverId) override { with([&](SyncManager& m) { m.onFromCloud(serverId); }); }
    void onFromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath) override {
        with([&](SyncManager& m) { m.onFromCloudCopy(serverId, newId, newPath); });
    }

    void onScanFiles(int step) override { with([&](SyncManager& m) { m.onScanFiles(step); }); }
    void onAddTasks(int count) override { with([&](SyncManager& m) { m.onAddTasks(count); }); }
    void onTaskCompleted() override { with([&](SyncManager& m) { m.onTaskCompleted(); }); }
    void onSynced(const QString& path) override { with([&](SyncManager& m) { m.onSynced(path); }); }
    void onSkipped(ErrorCode code, const std::optional<QString>& path) override { with([&](SyncManager& m) { m.onSkipped(code, path); }); }
    void onOperation(const FileOperation& operation, qint64 progress, qint64 max) override {
        with([&](SyncManager& m) { m.onOperation(operation, progress, max); });
    }
    void onOperationComplete(const FileOperation& operation) override {
        with([&](SyncManager& m) { m.onOperationComplete(operation); });
    }

private:
    template <class F>
    void with(F&& call) {
        if (const auto manager = manager_.lock()) call(*manager);
    }
    std::weak_ptr<SyncManager> manager_;
};

std::shared_ptr<SyncManager> SyncManager::create(SyncManagerCollaborators collaborators) {
    std::shared_ptr<SyncManager> manager(new SyncManager(std::move(collaborators)));
    manager->relay_ = std::make_shared<Relay>(manager);
    manager->autoSyncManager_ = std::make_unique<AutoSyncManager>(*manager->relay_, *manager->collaborators_.localChanges,
                                                                  *manager->collaborators_.pushClient);
    QObject::connect(manager->collaborators_.watcher, &DirectoryWatchService::rescanRequested, &manager->watcherContext_,
                     [weak = std::weak_ptr<SyncManager>(manager)] {
                         if (const auto self = weak.lock()) startDetached(self->startFullSync());
                     });
    return manager;
}

const std::shared_ptr<SyncManager>& SyncManager::instance() {
    static const std::shared_ptr<SyncManager> manager = create();
    return manager;
}

SyncManager::SyncManager(SyncManagerCollaborators collaborators) : collaborators_(std::move(collaborators)) {}

SyncManager::~SyncManager() = default;

void SyncManager::init() {
    cancelled_ = false;
    autoSyncManager_->init();
    util::getLocalPath();  // stores the default folder as the root when none is stored
    startDetached(collaborators_.watcher->start());
}

void SyncManager::cancel() {
    cancelled_ = true;
    autoSyncManager_->close();
    mediator().cancelSync();
    // A task the queue had not taken yet gets no cancel from it and would never end.
    if (const auto full = fullSyncTask_.lock(); full && full->status() == SyncRunnableStatus::idle) full->cancel();
    if (firstSyncTask_ && firstSyncTask_->status() == SyncRunnableStatus::idle) firstSyncTask_->cancel();
    // A cancelled single task ends with auto_canceled, which leaves the state as it is.
    isSingleSyncRunning_ = false;
    startDetached(collaborators_.watcher->stop());
}

TaskContext SyncManager::newContext(SyncCompletionCallback callback) const {
    TaskContext context;
    context.cloudMgr = std::make_shared<CloudMgr>();
    context.store = std::make_shared<FileDBStore>(FileDBStore::current());
    context.listener = relay_;
    context.callback = std::move(callback);
    context.listing = std::make_shared<CloudListing>();
    return context;
}

QCoro::Task<> SyncManager::startFullSync() {
    ALog(QStringLiteral("SyncManager startSync()"));
    const std::shared_ptr<SyncManager> self = shared_from_this();
    std::optional<bool> ready;
    fullSyncCheckingDirectory = true;
    try {
        QCoro::Task<std::optional<bool>> checked = collaborators_.folderCheck->ensureReadyForFullSync();
        ready = co_await std::move(checked);
    } catch (...) {
        fullSyncCheckingDirectory = false;
        throw;
    }
    fullSyncCheckingDirectory = false;
    if (ready && *ready) {
        GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::none;
    } else if (ready) {
        if (GlobalPath::directorySyncResumeMode == DirectorySyncResumeMode::none)
            GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::autoSyncInterrupted;
        ALog(QStringLiteral("SyncManager startFullSync() blocked by sync directory"), ALogMode::warning);
        co_return;
    }

    const QString sessionId = newSessionId();
    currentSyncSessionId = sessionId;
    QCoro::Task<QString> backedUp = collaborators_.backupTable(sessionId + QStringLiteral("_start"));
    co_await std::move(backedUp);

    if (isFullSyncRunning_) {
        ALog(QStringLiteral("SyncManager startFullSync() ignore"), ALogMode::warning);
        co_return;
    }
    fullSyncTaskProgress_ = fullSyncTaskCompleted_ = fullSyncTaskCount_ = 0;
    isFullSyncRunning_ = true;
    lastOperation_.reset();
    // Operation reports show no progress until this run has passed its fifth scan step.
    scanFinished_ = false;
    const auto completion = std::make_shared<SyncCompletion>();

    showSocketStatus(SocketStatus::syncing);
    if (overlayBridge_) overlayBridge_->onSyncSessionStart();

    const std::weak_ptr<SyncManager> weak = self;
    // The queue's restart after a failure cancels the failed task too: that late canceled
    // report must neither complete the future the failure completes nor touch the overlay.
    const auto runEnded = std::make_shared<bool>(false);
    const TaskContext context = newContext([weak, sessionId, completion, runEnded](SyncRunnableStatus status, std::exception_ptr error) {
        const auto manager = weak.lock();
        if (!manager) return;
        const bool afterEnd = *runEnded;
        if (status == SyncRunnableStatus::manual_success || status == SyncRunnableStatus::manual_failed) *runEnded = true;
        startDetached(handleFullSyncStatus(manager, status, error, sessionId, afterEnd ? nullptr : completion));
    });
    const std::shared_ptr<SyncRunnable> task = collaborators_.tasks->fullSync(context);
    fullSyncTask_ = task;
    mediator().restartSync();
    mediator().addHighPrioritySyncTask(task);
    QCoro::Task<> ended = SyncCompletion::wait(completion);
    co_await std::move(ended);
}

QCoro::Task<> SyncManager::handleFullSyncStatus(std::shared_ptr<SyncManager> self, SyncRunnableStatus status, std::exception_ptr error,
                                                QString sessionId, std::shared_ptr<SyncCompletion> completion) {
    ALog(QStringLiteral("SyncManager startFullSync() %1 pending/completed/total %2 %3 %4")
             .arg(syncRunnableStatusText(status))
             .arg(mediator().pending())
             .arg(mediator().completed())
             .arg(mediator().total()),
         ALogMode::warning);
    if (!completion) co_return;  // a canceled report after the run's end changes nothing
    self->_parseState(status);
    if (status == SyncRunnableStatus::manual_canceled) {
        // A cancelled run counts neither as synced nor as failed work: its starter goes on.
        completion->complete();
        co_return;
    }
    if (status != SyncRunnableStatus::manual_success && status != SyncRunnableStatus::manual_failed) co_return;
    if (status == SyncRunnableStatus::manual_success) self->autoSyncManager_->setFullSynced();

    std::exception_ptr backupError;
    try {
        QCoro::Task<QString> backedUp = self->collaborators_.backupTable(sessionId + QStringLiteral("_end"));
        co_await std::move(backedUp);
    } catch (...) {
        // The status still settles; the starter learns of the missing backup from its future.
        backupError = std::current_exception();
        ALog(QStringLiteral("SyncManager startFullSync() end backup failed: ") + errorText(backupError), ALogMode::error);
    }
    self->fullSyncTaskCompleted_ = self->fullSyncTaskCount_ = 0;

    if (status == SyncRunnableStatus::manual_success) {
        const std::int64_t total = mediator().total();
        const std::int64_t completed = mediator().completed();
        if (total > 0 && completed == total) {
            self->finishAllWork();
        } else if (total > 0) {
            self->showSyncing(percent(double(completed) / double(total) * 100));
        }
        completion->complete(backupError);
        co_return;
    }
    self->reportErrorToOverlay(error);
    if (self->overlayBridge_) self->overlayBridge_->onSyncSessionEnd(false);
    mediator().resetState();
    self->showFailure(self->parseError(error));
    completion->complete(error);
}

void SyncManager::finishAllWork() {
    showSyncing(QStringLiteral("100%"));
    showSocketStatus(SocketStatus::syncFinish);
    mediator().resetState();
    successEnd();
}

void SyncManager::showSyncing(const QString& message) { showSocketStatus(SocketStatus::syncing, message); }

void SyncManager::showFailure(const ErrorState& state) {
    if (state.errorCode == ErrorCode::NETWORK) showSocketStatus(SocketStatus::netError, {}, state);
    else showSocketStatus(SocketStatus::syncFail, state.message, state);
}

bool SyncManager::ignoredAfterFailure(const QString& logLine) {
    if (state_ != STATE::FAILURE) return false;
    ALog(logLine, ALogMode::warning);
    startDetached(startFullSync());
    return true;
}

void SyncManager::queueSingle(SingleKind kind, const std::function<std::shared_ptr<SyncRunnable>(const TaskContext&)>& make) {
    const std::weak_ptr<SyncManager> weak = weak_from_this();
    const TaskContext context = newContext([weak, kind](SyncRunnableStatus status, std::exception_ptr error) {
        if (const auto manager = weak.lock()) manager->handleSingleStatus(kind, status, error);
    });
    const std::shared_ptr<SyncRunnable> task = make(context);
    isSingleSyncRunning_ = true;
    mediator().addNormalSyncTask(task);
}

void SyncManager::onFromLocal(const SyncRecord& record) {
    if (ignoredAfterFailure(QStringLiteral("SyncManager onFromLocal() ignore"))) return;
    ALog(QStringLiteral("SyncManager onFromLocal entity ") + record.path.value_or(record.deletePath.value_or(QString())),
         ALogMode::warning);
    queueSingle(SingleKind::local, [&](const TaskContext& context) { return collaborators_.tasks->fromLocal(record, context); });
}

void SyncManager::onFromCloud(const QString& serverId) {
    if (ignoredAfterFailure(QStringLiteral("SyncManager onFromCloud() ignore ") + serverId)) return;
    queueSingle(SingleKind::cloud, [&](const TaskContext& context) { return collaborators_.tasks->fromCloud(serverId, context); });
}

void SyncManager::onFromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath) {
    if (ignoredAfterFailure(QStringLiteral("SyncManager onFromCloudCopy() ignore ") + serverId)) return;
    queueSingle(SingleKind::cloudCopy,
                [&](const TaskContext& context) { return collaborators_.tasks->fromCloudCopy(serverId, newId, newPath, context); });
}

void SyncManager::handleSingleStatus(SingleKind kind, SyncRunnableStatus status, const std::exception_ptr& error) {
    if (kind != SingleKind::cloud) {
        ALog(QStringLiteral("SyncManager %1() pending/completed/total %2 %3 %4")
                 .arg(kind == SingleKind::local ? QStringLiteral("onFromLocal") : QStringLiteral("onFromCloudCopy"))
                 .arg(mediator().pending())
                 .arg(mediator().completed())
                 .arg(mediator().total()),
             ALogMode::warning);
    }
    _parseState(status);
    if (status == SyncRunnableStatus::auto_failed) {
        reportErrorToOverlay(error);
        showFailure(parseError(error));
        if (overlayBridge_) overlayBridge_->onSyncSessionEnd(false);
    } else if (status == SyncRunnableStatus::auto_success) {
        const std::int64_t total = mediator().total();
        if (total > 0 && mediator().completed() == total) finishAllWork();
    }
}

void SyncManager::_parseState(SyncRunnableStatus status) {
    ALog(QStringLiteral("SyncManager _parseState() status ") + syncRunnableStatusText(status), ALogMode::error);
    if (isSuccess(status) || isFailure(status) || status == SyncRunnableStatus::manual_canceled) {
        state_ = isSuccess(status) ? STATE::SUCCESS : STATE::FAILURE;
        isFullSyncRunning_ = isSingleSyncRunning_ = false;
        if (status == SyncRunnableStatus::manual_canceled && overlayBridge_) overlayBridge_->onSyncSessionCanceled();
    } else if (status == SyncRunnableStatus::manual_running || status == SyncRunnableStatus::auto_running) {
        state_ = STATE::IN_PROGRESS;
    }
}

void SyncManager::reportErrorToOverlay(const std::exception_ptr& error) {
    if (!error || !overlayBridge_) return;
    try {
        std::rethrow_exception(error);
    } catch (const SyncException& sync) {
        if (sync.path()) overlayBridge_->onSkipped(*sync.path());
    } catch (...) {
    }
}

QString SyncManager::noticeTitle() const { return ExtString::toPrivate(tr(QStringLiteral("assistant_drive_storage"))); }

void SyncManager::successEnd() {
    if (overlayBridge_) overlayBridge_->onSyncSessionEnd(true);
    startDetached(collaborators_.watcher->start());
    if (skipFiles_.isEmpty()) return;
    QStringList logged;
    for (auto it = skipFiles_.cbegin(); it != skipFiles_.cend(); ++it)
        logged << errorCodeText(it.key()) + QStringLiteral(": ") + logSafe(QStringList(it.value().values()).join(QStringLiteral(", ")));
    ALog(QStringLiteral("skipFiles {") + logged.join(QStringLiteral("; ")) + QLatin1Char('}'));
    const SkippedFiles skipped = skippedFilesInOrder(skipFiles_);
    collaborators_.notices->showToastWithLearnMore(
        noticeTitle() + QLatin1Char(' ') + tr(QStringLiteral("file_explorer_sync_there_are_has_unsync_files")),
        [skipped] { showSkippedFilesDialog(skipped); });
    skipFiles_.clear();
}

void SyncManager::onSynced(const QString& path) {
    ALog(QStringLiteral("SyncManager onSynced: path=%1, status=synced").arg(logSafe(path)));
    if (overlayBridge_) overlayBridge_->onSynced(path);
}

void SyncManager::onSkipped(ErrorCode code, const std::optional<QString>& path) {
    ALog(QStringLiteral("SyncManager onSkipped: path=%1, status=failed, errorCode=%2")
             .arg(logSafe(path.value_or(QStringLiteral("null"))), errorCodeText(code)),
         ALogMode::warning);
    if (overlayBridge_) overlayBridge_->onSkipped(path.value_or(QString()));
    if (path) skipFiles_[code].insert(*path);
}

void SyncManager::onAddTasks(int count) { fullSyncTaskCount_ += count; }

void SyncManager::onTaskCompleted() { ++fullSyncTaskCompleted_; }

void SyncManager::onOperationComplete(const FileOperation& operation) {
    ALog(QStringLiteral("SyncManager onOperationComplete: path=%1, status=synced, operation=%2")
             .arg(logSafe(operation.path()), operationTypeText(operation.operationType())));
    if (overlayBridge_) overlayBridge_->onOperationComplete(operation);
    operations_.add(FileOperationProgress{operation, 1, 1});
}

void SyncManager::onOperation(const FileOperation& operation, qint64 progress, qint64 max) {
    if (overlayBridge_) overlayBridge_->onOperation(operation);
    operations_.add(FileOperationProgress{operation, int(progress), int(max)});
    lastOperation_ = operation;
    ALog(QStringLiteral("SyncManager onOperation: path=%1, status=syncing, operation=%2 progress=%3 max=%4 fullSyncTaskProgress=%5")
             .arg(logSafe(operation.path()), operation.toString())
             .arg(progress)
             .arg(max)
             .arg(fullSyncTaskProgress_),
         ALogMode::warning);
    const OperationProgressInput input{
        .queueTotal = mediator().total(),
        .queueCompleted = mediator().completed(),
        .fullSyncRunning = isFullSyncRunning_,
        .scanFinished = scanFinished_,
        .fullSyncTaskCount = fullSyncTaskCount_,
        .fullSyncTaskCompleted = fullSyncTaskCompleted_,
        .progress = progress,
        .max = max,
    };
    if (const std::optional<QString> text = operationProgressText(input, operationStatusText(operation.operationType()), operation.path()))
        showSyncing(*text);
}

void SyncManager::onScanFiles(int step) {
    ALog(QStringLiteral("SyncManager onScanFiles()"), ALogMode::warning);
    QString text;
    if (lastOperation_ && lastOperation_->operationType() == OperationType::scanList) text = tr(QStringLiteral("file_explorer_sync_file_scaning"));
    if (lastOperation_ && lastOperation_->operationType() == OperationType::fetchList) text = tr(QStringLiteral("file_explorer_sync_get_iclound_files"));
    const std::int64_t total = mediator().total();
    if (!text.isEmpty() && total > 0) showSyncing(percent(double(step) / double(total)) + QLatin1Char(' ') + text);
    scanFinished_ = step > 4;
}

QCoro::Task<> SyncManager::startFirstSync(QString path, std::shared_ptr<IFileSyncListener> listener) {
    ALog(QStringLiteral("startFirstSync :") + path);
    const std::shared_ptr<SyncManager> self = shared_from_this();
    const auto completion = std::make_shared<SyncCompletion>();
    if (firstSyncTask_ && !firstSyncTask_->isCancelled()) {
        const std::shared_ptr<SingleSyncTask> previous = firstSyncTask_;
        ALog(QStringLiteral("startFirstSync cancel previous: ") + firstSyncPath_, ALogMode::warning);
        previous->cancel();
        QCoro::Task<> finished = previous->finished();
        co_await std::move(finished);
        if (firstSyncTask_ == previous) firstSyncTask_.reset();
    }
    TaskContext context = newContext([completion](SyncRunnableStatus status, std::exception_ptr error) {
        if (status == SyncRunnableStatus::auto_success || status == SyncRunnableStatus::auto_canceled) completion->complete();
        else if (status == SyncRunnableStatus::auto_failed) completion->complete(error);
    });
    context.listener = std::move(listener);
    const std::shared_ptr<SingleSyncTask> task = collaborators_.tasks->firstSync(path, context);
    mediator().addHighPrioritySyncTask(task);
    firstSyncTask_ = task;
    firstSyncPath_ = path;
    QCoro::Task<> ended = SyncCompletion::wait(completion);
    co_await std::move(ended);
}

void SyncManager::cancelFirstSync() {
    if (!firstSyncTask_) return;
    firstSyncTask_->cancel();
    firstSyncTask_.reset();
}

}  // namespace iw::file_sync
