/*
 * Keeps track of which sync folder is in use and whether it can be synced, and carries out changes
 * of folder. refreshHealth derives the state from the settings and the disk;
 * ensureSyncDirectoryReady runs it for callers and asks the user when something is missing.
 * runMigration writes a marker, moves the files, stores the new path and removes the marker, so
 * that init can finish or undo a change that was cut short. While the state is migrating,
 * refreshHealth leaves it alone.
 */
#include "lib_base/sync_directory/sync_directory_service.h"

#include "lib_base/sync_directory/disk_worker.h"
#include "folder_work.h"
#include "lib_base/alog.h"
#include "core/clock.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_access.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_history.h"
#include "lib_base/translation.h"
#include "migration_marker.h"
#include "pending_readiness.h"

#include <qcoro/qcorosignal.h>

namespace iw {
namespace {

using disk_worker::onDiskWorker;
using disk_worker::takeOutcome;

// Takes the result by value, so the coroutine frame owns it after notify has returned.
QCoro::Task<> ignoringErrors(CallbackResult result) {
    try {
        co_await result.outcome();
    } catch (...) {
    }
}

// Calls a callback that the service only notifies: not awaited, its errors swallowed.
void notify(const QString& name) {
    // Catches what the call throws at once; ignoringErrors catches what a pending result throws
    // later.
    try {
        CallbackResult result = FileOpenServiceFactory::instance().callFunc(name);
        if (result.isPending()) startDetached(ignoringErrors(std::move(result)));
    } catch (...) {
    }
}

// Unlike notify, this waits for the answer and lets errors through to the caller.
QCoro::Task<QVariant> callAndWait(QString name) {
    CallbackResult result = FileOpenServiceFactory::instance().callFunc(name);
    co_return co_await result.outcome();
}

void ensureSubdirs(FileSystemOps& fs, const QString& path, RootCreation root) {
    if (!folder_work::isDirectory(fs, path)) {
        // A missing root stays missing here. Creating it would hide from refreshHealth that the
        // folder has gone.
        if (root == RootCreation::onlyInExisting) return;
        folder_work::makeDirectories(fs, path);
    }
    for (const QString& name : standardSubdirectories()) folder_work::makeDirectories(fs, platformPathRules().join(path, name));
}

bool isDefaultFolder(const QString& path) { return util::isDefaultSyncPath(path, util::getDefaultSyncPath()); }

// The marker's disk work, each a coroutine of its own, so the try blocks below hold no locals
// across a co_await (GCC 12 has destroyed such objects twice).
QCoro::Task<std::optional<migration_marker::Marker>> readMarker() {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, file = migration_marker::path()] { return migration_marker::read(*fs, file); });
    co_return takeOutcome(co_await job);
}

QCoro::Task<> writeMarker(migration_marker::Marker marker) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, file = migration_marker::path(), marker] { migration_marker::write(*fs, file, marker); });
    takeOutcome(co_await job);
}

QCoro::Task<> removeMarker() {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, file = migration_marker::path()] { migration_marker::remove(*fs, file); });
    takeOutcome(co_await job);
}

}  // namespace

SyncDirectoryService::SyncDirectoryService(std::shared_ptr<SyncDirectoryPrompts> prompts,
                                           std::shared_ptr<SyncHistory> history)
    : prompts_(std::move(prompts)), history_(std::move(history)) {}

SyncDirectoryService::~SyncDirectoryService() = default;

// Looked up on each call and dereferenced at once, so a SettingsService has to be registered
// before any method that reads or stores settings runs.
SettingsService& SyncDirectoryService::settings() const {
    return *DependencyRegistry::instance().find<SettingsService>();
}

bool SyncDirectoryService::syncDirConfirmed() const { return settings().syncDirConfirmed(); }

void SyncDirectoryService::setState(SyncDirectoryState state) {
    if (state == state_) return;
    // Stored before the signal, so a slot that reads the state sees the new one.
    state_ = state;
    emit stateChanged(state);
}

void SyncDirectoryService::setDisplayPath(const QString& path) {
    if (path == displayPath_) return;
    displayPath_ = path;
    emit displayPathChanged(path);
}

// The order matters. An unfinished change is settled before migrateLegacyIfNeeded, which may
// rewrite the stored path that is compared with the marker. When the change cannot be settled the
// state is migrating, and refreshHealth at the end returns without touching it.
QCoro::Task<> SyncDirectoryService::init() {
    co_await refreshDisplayPath();
    co_await settleUnfinishedMigration();
    co_await migrateLegacyIfNeeded();
    co_await removeLegacyPartStorageUnderInkwarden();
    const QString path = util::resolveSyncPath();
    if (settings().syncDirIsCustom() && !path.isEmpty()) co_await SyncDirectoryAccess::ensureAccess(path);
    co_await refreshHealth();
}

QCoro::Task<> SyncDirectoryService::refreshDisplayPath() {
    setDisplayPath(util::resolveSyncPath());
    co_return;
}

// Works out the state afresh from the settings and the disk. Each co_await lets other work run, so
// the migrating state is tested both at the start and again before the result is stored.
QCoro::Task<> SyncDirectoryService::refreshHealth() {
    if (state_ == SyncDirectoryState::migrating) co_return;
    const SyncDirectoryState previous = state_;
    const QString path = util::resolveSyncPath();
    setDisplayPath(path);
    const bool confirmed = syncDirConfirmed();
    const bool exists = !path.isEmpty() && co_await SyncDirectoryValidator::checkExists(path);
    // A folder that is neither confirmed nor backed by sync history is left untouched, even if it
    // exists.
    if (exists && (confirmed || co_await hasSyncHistory())) {
        try {
            co_await ensureStandardSubdirs(path, RootCreation::onlyInExisting);
        } catch (...) {
            // Only logged: the permission check below still decides the state.
            ALog(QStringLiteral("ensureStandardSubdirs failed: ") + errorText(std::current_exception()), ALogMode::warning);
        }
    }
    SyncDirectoryState next = SyncDirectoryState::ready;
    // The first match wins: a folder that is both unconfirmed and missing counts as notConfigured.
    if (!confirmed) next = SyncDirectoryState::notConfigured;
    else if (!exists) next = SyncDirectoryState::missing;
    else if (!co_await SyncDirectoryValidator::checkPermission(path)) next = SyncDirectoryState::permissionDenied;
    // A folder change that began meanwhile owns the state now.
    if (state_ == SyncDirectoryState::migrating) co_return;
    setState(next);
    // Sent only on the change into ready. A check that goes from ready to ready notifies nobody.
    if (next == SyncDirectoryState::ready && previous != SyncDirectoryState::ready) notify(QStringLiteral("refreshSyncOverlayRoot"));
}

// Runs at most one check at a time. The first caller creates the shared entry and starts
// runShared; callers that arrive before it settles wait on the same entry and get the same answer
// or the same exception.
QCoro::Task<bool> SyncDirectoryService::ensureSyncDirectoryReady() {
    std::shared_ptr<detail::PendingReadiness> pending = inFlight_;
    if (!pending) {
        pending = std::make_shared<detail::PendingReadiness>();
        inFlight_ = pending;
        // Runs on without its task object; the callers wait for the shared answer.
        [[maybe_unused]] QCoro::Task<> running = runShared(this, pending);
    }
    // An entry that is already done must not be awaited, since its signal would not come again.
    if (!pending->done) co_await qCoro(pending.get(), &detail::PendingReadiness::settled);
    if (pending->error) std::rethrow_exception(pending->error);
    co_return pending->result;
}

QCoro::Task<> SyncDirectoryService::runShared(SyncDirectoryService* service,
                                              std::shared_ptr<detail::PendingReadiness> pending) {
    // Made inside the frame: GCC 12 mishandles a QPointer temporary passed to a coroutine.
    const QPointer<SyncDirectoryService> self(service);
    bool answer = false;
    std::exception_ptr failure;
    // The check begins on the next loop turn, so every caller of this turn joins it even when
    // the check itself would finish without waiting.
    QCoro::Task<> nextTurn = clock().sleep(std::chrono::milliseconds(0));
    co_await std::move(nextTurn);
    try {
        answer = co_await self->checkOnce();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the answer is given out, so a caller that wakes and asks again starts a new
    // check. The comparison makes sure that only this run's own entry is dropped.
    if (self && self->inFlight_ == pending) self->inFlight_.reset();
    pending->settle(answer, failure);
}

// A refresh gives the state, and the recovery step then acts on it; only a positive answer asks
// for a file sync.
QCoro::Task<bool> SyncDirectoryService::checkOnce() {
    co_await refreshHealth();
    const bool ready = co_await recoverAfterHealthCheck();
    // The engine's own check at the start of a full sync must not request a second one.
    if (ready && !fullSyncCheckingDirectory) notify(QStringLiteral("requestFileSyncAfterDirectoryReady"));
    co_return ready;
}

// Turns the state into an answer, with the user's help where that is possible. A running folder
// change and a denied permission end in false; a missing folder or an unconfirmed one gets a
// prompt, then a second refreshHealth, since the choice may have changed the state.
QCoro::Task<bool> SyncDirectoryService::recoverAfterHealthCheck() {
    switch (state_) {
    case SyncDirectoryState::migrating: co_return false;
    case SyncDirectoryState::permissionDenied:
        prompts_->showToast(iw::tr(QStringLiteral("assistant_sync_directory_access_denied_toast")));
        co_return false;
    case SyncDirectoryState::missing: {
        const QString callback = QStringLiteral("changeSyncDir");
        const QVariant changed = co_await callAndWait(callback);
        // An empty answer converts to false as well, and counts as no change made.
        if (!changed.toBool()) co_return false;
        co_await refreshHealth();
        co_return canSync();
    }
    case SyncDirectoryState::notConfigured:
    case SyncDirectoryState::ready: break;
    }
    if (syncDirConfirmed()) co_return canSync();
    // The database may have opened after init: sync history confirms the folder without asking.
    co_await migrateLegacyIfNeeded();
    // Asked again because migrateLegacyIfNeeded may just have confirmed the folder; the dialog is
    // then skipped.
    if (!syncDirConfirmed() && !co_await showFirstSyncDirectoryDialog()) co_return false;
    co_await refreshHealth();
    co_return canSync();
}

// Offers the default folder or another one. Both choices end in chooseFolder, which stores and
// confirms the path before the prompt gets its answer.
QCoro::Task<bool> SyncDirectoryService::showFirstSyncDirectoryDialog() {
    const QString folder = util::getDefaultSyncPath();
    QPointer<SyncDirectoryService> self(this);
    SyncDirectoryPrompts::FirstRunChoices choices;
    choices.startSync = [self, folder] { return self->chooseFolder(folder); };
    choices.change = [self] { return self->pickFolder(); };
    co_return co_await prompts_->confirmFirstSyncDirectory(folder, std::move(choices));
}

// Gives true or throws; there is no false answer. The folder counts as custom whenever it differs
// from the default one.
QCoro::Task<bool> SyncDirectoryService::chooseFolder(QString path) {
    co_await setRootPath(path, !isDefaultFolder(path));
    co_return true;
}

QCoro::Task<bool> SyncDirectoryService::pickFolder() {
    const QString callback = QStringLiteral("pickSyncDirectory");
    const QString chosen = (co_await callAndWait(callback)).toString();
    // An empty path means nothing was picked, and the settings stay as they are.
    if (chosen.isEmpty()) co_return false;
    co_return co_await chooseFolder(chosen);
}

// No history object and a failing query both count as no history, so callers need not handle
// errors here.
QCoro::Task<bool> SyncDirectoryService::hasSyncHistory() {
    if (!history_) co_return false;
    try {
        co_return co_await history_->hasHistory();
    } catch (...) {
        co_return false;  // a database that cannot answer has no history to keep
    }
}

// Writes the path, the confirmation and the custom flag together. The returned StoreSave belongs
// to the last of the three writes; moveAndSwitch waits for it, setRootPath does not.
StoreSave SyncDirectoryService::storeRootPath(const QString& path, bool custom) {
    SettingsService& store = settings();
    store.setRootPath(path);
    store.setSyncDirConfirmed();
    return store.setSyncDirIsCustom(custom);
}

QCoro::Task<> SyncDirectoryService::setRootPath(QString path, bool custom) {
    if (custom) co_await SyncDirectoryAccess::ensureAccess(path);
    // Stored before refreshHealth, which reads the path and the confirmation back from the
    // settings.
    storeRootPath(path, custom);
    co_await ensureStandardSubdirs(path);
    co_await refreshHealth();
}

// Changes only which folder is used: files in the old folder stay where they are.
QCoro::Task<bool> SyncDirectoryService::switchWithoutMove(QString path) {
    co_await setRootPath(path, !isDefaultFolder(path));
    co_return true;
}

QCoro::Task<> SyncDirectoryService::switchToEmptyDirectoryAndResync(QString path) {
    // Cleared first: if this throws, as it does without a history object, the stored folder is
    // unchanged.
    co_await clearSyncDatabase();
    co_await switchWithoutMove(std::move(path));
}

QCoro::Task<> SyncDirectoryService::clearSyncDatabase() {
    if (!history_) throw IwError(std::string("no app database to clear the sync table of"));
    co_await history_->clear();
}

QCoro::Task<SyncDirectoryValidationResult> SyncDirectoryService::validateSelection(QString path) {
    // Not a coroutine itself: it hands on the validator's task, and the current path is read at
    // the call.
    return SyncDirectoryValidator::validateForNewSelection(std::move(path), util::resolveSyncPath());
}

QCoro::Task<> SyncDirectoryService::ensureStandardSubdirs(QString path, RootCreation root) {
    FileSystemOps* fs = &fileSystemOps();
    auto job = onDiskWorker([fs, path, root] { ensureSubdirs(*fs, path, root); });
    takeOutcome(co_await job);
}

// Confirms a folder from earlier use without asking. Does nothing once a folder is confirmed, so
// later calls are cheap.
QCoro::Task<> SyncDirectoryService::migrateLegacyIfNeeded() {
    if (syncDirConfirmed()) co_return;
    const QString defaultFolder = util::getDefaultSyncPath();
    const std::optional<QString> stored = settings().rootPath();
    QString folder = stored.value_or(QString());
    // Older versions synced the user's data folder itself, the default folder's parent.
    if (folder.isEmpty() || util::isDefaultSyncPath(folder, platformPathRules().parent(defaultFolder))) {
        folder = defaultFolder;
        settings().setRootPath(folder);
    }
    // Either sign of earlier use is enough. With neither the folder nor a history, it stays
    // unconfirmed and the first-run dialog can ask.
    if (!co_await SyncDirectoryValidator::checkExists(folder) && !co_await hasSyncHistory()) co_return;
    settings().setSyncDirConfirmed();
    settings().setSyncDirIsCustom(!util::isDefaultSyncPath(folder, defaultFolder));
    co_await ensureStandardSubdirs(folder);
}

QCoro::Task<> SyncDirectoryService::removeLegacyPartStorageUnderInkwarden() {
    FileSystemOps* fs = &fileSystemOps();
    const QString folder = util::getDefaultSyncPath();
    auto job = onDiskWorker([fs, folder] {
        for (const QString& name : legacyPartStorageFiles()) {
            // The try block is inside the loop, so a file that cannot be removed does not keep the
            // next one from being tried.
            try {
                const QString file = platformPathRules().join(folder, name);
                if (fs->stat(file).exists()) fs->removeFile(file);
            } catch (const std::exception&) {
            }
        }
    });
    takeOutcome(co_await job);
}

// Sets the global flag and the state together, the flag first, so slots of stateChanged already
// see it. The ready set at the end of a change is provisional: runMigration calls refreshHealth
// right after.
void SyncDirectoryService::setMigrating(bool migrating) {
    // An unfinished folder change keeps sync and the folder watcher away from both folders.
    if (!migrating && unfinishedMigration_) return;
    syncDirectoryMigrating = migrating;
    setState(migrating ? SyncDirectoryState::migrating : SyncDirectoryState::ready);
}

// Keeps the migrating state after the change has stopped. From here setMigrating(false) has no
// effect until unfinishedMigration_ is cleared, which happens when a later change completes or its
// marker is removed after a roll-back.
void SyncDirectoryService::holdUnfinishedMigration() {
    unfinishedMigration_ = true;
    syncDirectoryMigrating = true;
    setState(SyncDirectoryState::migrating);
}

void SyncDirectoryService::cancelMigration() {
    // There is a migrator only while runMigration is working; at other times a cancel does
    // nothing.
    if (migrator_) migrator_->cancel();
}

// Failing to read the marker, to move the files back or to remove the marker all lead to the hold
// below. The exception goes no further, so init carries on.
QCoro::Task<> SyncDirectoryService::settleUnfinishedMigration() {
    std::exception_ptr failure;
    try {
        co_await rollBackUnfinishedMigration();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    ALog(QStringLiteral("unfinished sync folder change kept, sync stays paused: ") + errorText(failure), ALogMode::error);
    holdUnfinishedMigration();
}

QCoro::Task<> SyncDirectoryService::rollBackUnfinishedMigration() {
    const std::optional<migration_marker::Marker> marker = co_await readMarker();
    if (!marker) co_return;
    // The stored path shows how far the change got. For a marker from A to B, a stored B means the
    // switch was made and only the marker has to go; a stored A means the files go back from B to
    // A.
    const std::optional<QString> stored = settings().rootPath();
    if (stored && platformPathRules().same(*stored, marker->target)) {
        // The files were all moved and the target stored; only the marker was left.
        co_await removeMarker();
        ALog(QStringLiteral("unfinished sync folder change completed: ") + marker->source + QStringLiteral(" -> ") +
             marker->target);
        co_return;
    }
    co_await SyncDirectoryMigrator::rollBack(marker->target, marker->source);
    // Reached only when everything is back. If rollBack throws, the marker stays and the next
    // start tries again.
    co_await removeMarker();
    ALog(QStringLiteral("unfinished sync folder change rolled back: ") + marker->target + QStringLiteral(" -> ") +
         marker->source);
}

// Throws unless the move may begin. With no marker the target has to be effectively empty.
QCoro::Task<> SyncDirectoryService::refuseUnlessMovable(QString target, QString source) {
    const std::optional<migration_marker::Marker> marker = co_await readMarker();
    const PathRules& rules = platformPathRules();
    if (marker) {
        // The same change tried again is let through without the emptiness test, as the target may
        // hold files from the first attempt.
        if (rules.same(marker->source, source) && rules.same(marker->target, target)) co_return;
        throw SyncDirectoryMigrationRefused(QStringLiteral("an earlier sync folder change is unfinished: ") +
                                            marker->source + QStringLiteral(" -> ") + marker->target);
    }
    if (!co_await SyncDirectoryValidator::isEffectivelyEmpty(target))
        throw SyncDirectoryMigrationRefused(iw::tr(QStringLiteral("assistant_sync_directory_error_not_empty")));
}

// Runs one folder change from refusal to final state. A refusal throws before the state or the
// migrator is touched. Later failures are kept until the marker and the state are settled, and
// only then rethrown.
QCoro::Task<> SyncDirectoryService::runMigration(QString target, QString source,
                                                 SyncDirectoryMigrator::ProgressCallback onProgress) {
    co_await refuseUnlessMovable(target, source);
    migrator_ = std::make_shared<SyncDirectoryMigrator>();
    setMigrating(true);
    std::exception_ptr failure;
    bool undone = true;  // the disk is as before the change, or the change is complete
    try {
        // moveAndSwitch gets its own share of the migrator, while migrator_ lets cancelMigration
        // reach it.
        co_await moveAndSwitch(migrator_, target, source, std::move(onProgress));
    } catch (const SyncDirectoryMigrationIncomplete&) {
        failure = std::current_exception();
        undone = false;
    } catch (...) {
        failure = std::current_exception();
    }
    // When files are left in the target the marker is kept, so the next start can try the
    // roll-back again.
    if (failure && undone) co_await dropMarkerAfterRollBack();
    // Has to come before setMigrating(false), which then returns early and leaves sync paused.
    if (!undone) holdUnfinishedMigration();
    migrator_.reset();
    setMigrating(false);
    // Replaces the provisional ready with the state found on disk; after a hold it returns at
    // once.
    co_await refreshHealth();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> SyncDirectoryService::moveAndSwitch(std::shared_ptr<SyncDirectoryMigrator> migrator, QString target,
                                                  QString source, SyncDirectoryMigrator::ProgressCallback onProgress) {
    // Named first: GCC 12 destroyed temporaries of a co_await expression twice.
    const migration_marker::Marker marker{source, target};
    // Written before the first file moves, so a stop at any later point leaves a record of both
    // folders.
    co_await writeMarker(marker);
    const QPointer<SyncDirectoryService> self(this);
    // Also stops the move when the service has been destroyed or its state is no longer migrating.
    SyncDirectoryMigrator::CancellationTest stopped = [self] {
        return !self || self->state_ != SyncDirectoryState::migrating;
    };
    co_await migrator->migrate(std::move(stopped), target, source, std::move(onProgress));
    // On disk before the marker goes: a kill between the two finds the marker and the stored
    // target, and the next start completes the change instead of rolling it back.
    co_await storeRootPath(target, !isDefaultFolder(target)).wait();
    co_await removeMarker();
    // Lifts a hold left by an earlier attempt; otherwise setMigrating(false) would keep sync
    // paused after a change that succeeded.
    unfinishedMigration_ = false;
    co_await ensureStandardSubdirs(target);
}

// A marker that cannot be removed is only logged, so runMigration still rethrows the failure that
// stopped the change. unfinishedMigration_ then keeps its value.
QCoro::Task<> SyncDirectoryService::dropMarkerAfterRollBack() {
    std::exception_ptr failure;
    try {
        co_await removeMarker();
        unfinishedMigration_ = false;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    ALog(QStringLiteral("removing the sync folder change marker failed: ") + errorText(failure), ALogMode::error);
}

}  // namespace iw
