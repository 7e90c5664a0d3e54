/*
 * Moves the contents of one sync folder into another in steps on the disk worker, and moves them
 * back when a step fails or the user cancels. migrate wraps moveEntries and calls rollBack on any
 * exception before passing that exception on. A cancel is noticed only between steps, so a running
 * batch finishes first. rollBack can also be called by itself, to undo a move that an earlier run
 * left behind.
 */
#include "lib_base/sync_directory/sync_directory_migrator.h"

#include "lib_base/sync_directory/disk_worker.h"
#include "core/clock.h"
#include "lib_base/sync_directory/path_rules.h"
#include "migration_work.h"

#include <memory>

namespace iw {
namespace {

using disk_worker::onDiskWorker;
using disk_worker::takeOutcome;

// Up to this many entries, each one is followed by a short pause.
constexpr int pausedEntryLimit = 20;
constexpr std::chrono::milliseconds entryPause{50};
// The disk work of one step of a long migration: the progress shown and a cancel reach the
// user at this pace.
constexpr std::chrono::milliseconds batchBudget{50};

}  // namespace

// Thrown out of moveEntries like any other failure, so a cancel takes the same way through
// rollBack.
SyncDirectoryMigrationCancelled::SyncDirectoryMigrationCancelled() : IwError(std::string("sync folder change cancelled")) {}

// The base is built before the members, so the message reads both arguments before they are moved
// from.
SyncDirectoryMigrationIncomplete::SyncDirectoryMigrationIncomplete(QStringList leftInTarget, QString firstError)
    : IwError(QStringLiteral("sync folder change could not be undone; left in the new folder: ") +
              leftInTarget.join(QStringLiteral(", ")) + QStringLiteral(" (") + firstError + QLatin1Char(')')),
      leftInTarget_(std::move(leftInTarget)),
      firstError_(std::move(firstError)) {}

QCoro::Task<> SyncDirectoryMigrator::migrate(CancellationTest isCancelled, QString target, QString source,
                                             ProgressCallback onProgress) {
    cancelled_ = false;
    target = platformPathRules().canonical(target);
    source = platformPathRules().canonical(source);
    // The exception is kept and handled after the try block, because co_await is not allowed
    // inside a catch handler.
    std::exception_ptr failure;
    try {
        co_await moveEntries(std::move(isCancelled), target, source, std::move(onProgress));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // When the roll-back itself throws, that exception reaches the caller in place of the
        // first failure.
        co_await rollBack(target, source);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> SyncDirectoryMigrator::moveEntries(CancellationTest isCancelled, QString target, QString source,
                                                 ProgressCallback onProgress) {
    FileSystemOps* fs = &fileSystemOps();
    auto preparing = onDiskWorker([fs, target, source] { return migration_work::prepare(*fs, target, source); });
    // No list ends the move at once: it is reported as 1 of 1, and the removal of the source's
    // subfolders is skipped too.
    std::optional<std::vector<migration_work::Entry>> prepared = takeOutcome(co_await preparing);
    if (!prepared) {
        if (onProgress) onProgress(MigrationProgress{1, 1, std::nullopt});
        co_return;
    }
    // Shared and const, so each job holds the list for as long as it runs without copying it.
    const auto entries = std::make_shared<const std::vector<migration_work::Entry>>(std::move(*prepared));
    const int total = static_cast<int>(entries->size());
    // Short migrations move one entry per step, so each is shown; long ones as many as fit in
    // a batch, so the hops to the worker and the flushes of copies are few.
    const bool paced = total <= pausedEntryLimit;
    // With 3 entries the ranges are 0 to 1, 1 to 2 and 2 to 3. With 21 each step is offered all
    // the rest, and moveBatch returns the index to go on from.
    for (int index = 0; index < total;) {
        if (shouldStop(isCancelled)) throw SyncDirectoryMigrationCancelled();
        const int end = paced ? index + 1 : total;
        auto moving = onDiskWorker([fs, entries, index, end, target, source] {
            return migration_work::moveBatch(*fs, *entries, index, end, batchBudget, target, source);
        });
        // Each batch has to move at least one entry: the loop needs the progress, and index - 1
        // below names the last entry moved.
        index = takeOutcome(co_await moving);
        if (onProgress) onProgress(MigrationProgress{index, total, (*entries)[static_cast<std::size_t>(index - 1)].relativePath});
        if (paced) co_await clock().sleep(entryPause);
    }
    // The last chance to cancel. After this the source's standard subfolders are removed.
    if (shouldStop(isCancelled)) throw SyncDirectoryMigrationCancelled();
    auto removing = onDiskWorker([fs, source] { migration_work::removeStandardSubdirs(*fs, source); });
    takeOutcome(co_await removing);
}

// Makes both paths canonical itself, since callers other than migrate pass them as they were
// stored.
QCoro::Task<> SyncDirectoryMigrator::rollBack(QString target, QString source) {
    FileSystemOps* fs = &fileSystemOps();
    target = platformPathRules().canonical(target);
    source = platformPathRules().canonical(source);
    auto job = onDiskWorker([fs, target, source] { return migration_work::rollBack(*fs, target, source); });
    migration_work::RollBackReport report = takeOutcome(co_await job);
    // Anything that could not be moved back is reported by throwing, so a normal return means
    // nothing was left in the target.
    if (!report.leftInTarget.isEmpty())
        throw SyncDirectoryMigrationIncomplete(std::move(report.leftInTarget), std::move(report.firstError));
}

}  // namespace iw
