/*
 * Runs one migration attempt from the shell's prepare callback through the move or switch to its
 * finish callback, and turns its progress and outcome into the fields the dialog reads. Unless the
 * object goes first, an attempt ends in _finishSuccess, which asks for closing, or in
 * _showFailure, which leaves the dialog open so that retry() can start the same path again. The
 * object can be destroyed while a coroutine waits, hence the QPointers that the longer coroutines
 * hold.
 */
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_logic.h"

#include "assistant/ui/page/page_text.h"
#include "core/iw_error.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/local_paths.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QDir>
#include <QPointer>

namespace iw::assistant {
namespace {

// Waits only for a callback that answers with a pending task; any other answer is dropped and the
// run goes on.
QCoro::Task<> callShell(const char* name) {
    CallbackResult result = FileOpenServiceFactory::instance().callFunc(QString::fromLatin1(name));
    if (!result.isPending()) co_return;
    QCoro::Task<QVariant> pending = result.takePending();
    co_await std::move(pending);
}

std::shared_ptr<SyncDirectoryService> service() { return registered<SyncDirectoryService>(); }

QString failedText(const QString& error) { return iw::trArgs(QStringLiteral("assistant_sync_directory_migration_failed"), {error}); }

}  // namespace

SyncDirectoryMigrationLogic::SyncDirectoryMigrationLogic(QString targetPath, bool migrateFiles)
    : targetPath_(std::move(targetPath)),
      migrateFiles_(migrateFiles),
      statusText_(t("assistant_sync_directory_migration_processing")),
      pageTitle_(t("assistant_sync_directory_migration_title")) {}

QCoro::Task<> SyncDirectoryMigrationLogic::onReady() {
    startTime_ = clock().now();
    auto pendingStart = _start();
    co_await std::move(pendingStart);
}

QCoro::Task<> SyncDirectoryMigrationLogic::_start() {
    QPointer<SyncDirectoryMigrationLogic> self(this);
    auto pendingCallShell = callShell("prepareSyncDirectoryMigration");
    co_await std::move(pendingCallShell);
    if (!self) co_return;
    sourcePath_ = util::resolveSyncPath();
    QCoro::Task<bool> preparing = _prepareTargetDirectory();
    if (!co_await std::move(preparing)) co_return;
    if (!self) co_return;
    statusText_ = t("assistant_sync_directory_migration_processing");
    emit changed();
    const std::shared_ptr<SyncDirectoryService> folders = service();
    // C++ forbids co_await inside a catch handler, so the outcome is kept here and shown after the
    // try blocks.
    std::exception_ptr failure;
    bool cancelled = false;
    if (migrateFiles_) {
        try {
            QCoro::Task<> moving = folders->runMigration(targetPath_, *sourcePath_, [self](const MigrationProgress& step) {
                if (self) self->onMigrationProgress(step);
            });
            co_await std::move(moving);
        } catch (const SyncDirectoryMigrationCancelled&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        // A switch reports no steps, so cancel is withdrawn and the count stays at 0 / 0 while it
        // runs.
        canCancel_ = false;
        emit changed();
        try {
            QCoro::Task<> switching = folders->switchToEmptyDirectoryAndResync(targetPath_);
            co_await std::move(switching);
            totalCount_ = 1;
            processedCount_ = 1;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self) co_return;
    if (cancelled) {
        const QString text = t("assistant_sync_directory_migration_cancelled");
        // A cancel takes the failure layout too, with the same text as title and status, so Back
        // and Retry are offered.
        auto pendingShowFailure = _showFailure(text, text);
        co_await std::move(pendingShowFailure);
        co_return;
    }
    if (failure) {
        auto pendingShowFailure2 = _showFailure(failedText(errorText(failure)));
        co_await std::move(pendingShowFailure2);
        co_return;
    }
    if (!self) co_return;
    progress_ = 1.0;
    // A move of nothing ends as 1 / 1 instead of 0 / 0, and a move of 12 entries as 12 / 12.
    processedCount_ = std::max(totalCount_, 1);
    totalCount_ = std::max(totalCount_, 1);
    emit changed();
    auto pendingMinimumDisplay = _ensureMinimumDisplayDuration();
    co_await std::move(pendingMinimumDisplay);
    if (!self) co_return;
    QCoro::Task<> finishing = _finishSuccess();
    co_await std::move(finishing);
}

QCoro::Task<bool> SyncDirectoryMigrationLogic::_prepareTargetDirectory() {
    if (QFileInfo(targetPath_).isDir()) co_return true;
    statusText_ = t("assistant_sync_directory_migration_processing");
    canCancel_ = false;
    emit changed();
    if (QDir().mkpath(targetPath_)) co_return true;
    // The failure is shown from here, so _start just stops on false and must not report it again.
    auto pendingShowFailure3 = _showFailure(failedText(QStringLiteral("cannot create ") + targetPath_));
    co_await std::move(pendingShowFailure3);
    co_return false;
}

QCoro::Task<> SyncDirectoryMigrationLogic::_ensureMinimumDisplayDuration() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(clock().now() - startTime_);
    if (elapsed >= kMinimumDisplay) co_return;
    // After 300.4 ms, 899.6 ms remain and the sleep is rounded up to 900 ms, so it doesn't fall
    // short of the minimum.
    auto pendingSleep = clock().sleep(std::chrono::ceil<std::chrono::milliseconds>(kMinimumDisplay - elapsed));
    co_await std::move(pendingSleep);
}

QCoro::Task<> SyncDirectoryMigrationLogic::_finishSuccess() {
    QPointer<SyncDirectoryMigrationLogic> self(this);
    // Only a switch marks a resync, and only with automatic sync on; an autoSyncInterrupted mark
    // is left as it is. The mark is set before the finish callback, so it's in place when that
    // runs.
    if (!migrateFiles_ && GlobalPath::directorySyncResumeMode != DirectorySyncResumeMode::autoSyncInterrupted) {
        const auto settings = registered<SettingsService>();
        if (settings && settings->isAutoSyncOpen()) GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::directoryResyncRequired;
    }
    auto pendingCallShell2 = callShell("finishSyncDirectoryMigration");
    co_await std::move(pendingCallShell2);
    ui::toast_util::showSuccess(t("assistant_sync_directory_migration_success_toast"));
    // Last, because closing the dialog lets navigateToSyncDirectoryMigration drop this controller.
    // The toast above needs no controller and shows either way.
    if (self) goBack();
}

QCoro::Task<> SyncDirectoryMigrationLogic::_showFailure(QString message, std::optional<QString> title) {
    QPointer<SyncDirectoryMigrationLogic> self(this);
    // The health refresh and the finish callback come before the failure layout, so Retry can't be
    // pressed, and its prepare callback called, until this attempt's finish callback has ended.
    if (const std::shared_ptr<SyncDirectoryService> folders = service()) {
        QCoro::Task<> refreshing = folders->refreshHealth();
        co_await std::move(refreshing);
    }
    auto pendingCallShell3 = callShell("finishSyncDirectoryMigration");
    co_await std::move(pendingCallShell3);
    if (!self) co_return;
    pageTitle_ = title.value_or(t("assistant_sync_directory_migration_failed_title"));
    statusText_ = std::move(message);
    failed_ = true;
    canCancel_ = false;
    emit changed();
}

QCoro::Task<> SyncDirectoryMigrationLogic::retry() {
    failed_ = false;
    // Left set, it would cancel the new attempt at its first step.
    cancelRequested_ = false;
    progress_ = 0.0;
    processedCount_ = 0;
    totalCount_ = 0;
    currentItem_.clear();
    canCancel_ = true;
    statusText_ = t("assistant_sync_directory_migration_processing");
    pageTitle_ = t("assistant_sync_directory_migration_title");
    startTime_ = clock().now();
    emit changed();
    auto pendingStart2 = _start();
    co_await std::move(pendingStart2);
}

// Cancelling doesn't end the run here: it's passed to the service, and the dialog changes when
// runMigration throws SyncDirectoryMigrationCancelled. The request is remembered so that the next
// step can pass it on again.
void SyncDirectoryMigrationLogic::cancelMigration() {
    if (!canCancel_ || failed_) return;
    cancelRequested_ = true;
    if (const std::shared_ptr<SyncDirectoryService> folders = service()) folders->cancelMigration();
}

void SyncDirectoryMigrationLogic::onMigrationProgress(const MigrationProgress& step) {
    processedCount_ = step.processed;
    totalCount_ = step.total;
    // A total of 0 gives 0.0 instead of a division by zero; 3 of 4 gives 0.75.
    progress_ = step.total == 0 ? 0.0 : static_cast<double>(step.processed) / step.total;
    currentItem_ = step.currentPath.value_or(QString());
    // A cancel pressed before the mover ran reaches it now, before its next step, even when
    // this step went past the point where cancel is offered.
    if (cancelRequested_) cancelMigration();
    // With 50 entries cancel is still offered at 5 and gone at 6; with 5 entries it's gone after
    // the first.
    if (step.processed > step.total * 0.1) canCancel_ = false;
    emit changed();
}

// Serves Back and the successful end alike; navigateToSyncDirectoryMigration connects the signal
// that closes the dialog.
void SyncDirectoryMigrationLogic::goBack() { emit closeRequested(); }

}  // namespace iw::assistant
