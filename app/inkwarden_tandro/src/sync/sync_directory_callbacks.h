#pragma once
// The shell's part around a change of the sync folder: pausing file sync before a migration,
// resuming after it, pointing the overlay and the file tab at the folder once it is ready.
// Each does nothing while nobody is signed in unless it says otherwise. UI thread only.

#include "ui/home/home_neighbours.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::shell {

class SyncOverlayBridge;

// The overlay's root and the file browser's status provider become the bridge; the sync
// folder service refreshes its shown path; the file tab gets the six roots and lists the first.
QCoro::Task<> refreshSyncOverlayRoot(SyncOverlayBridge* bridge);
// Takes the resume mode (leaving none) and starts a full sync, unawaited, when it asks for one.
void resumeFileSyncAfterDirectoryIfNeeded(std::shared_ptr<SyncManager> syncManager);
// Always: sets the migration flag, cancels the sync manager and waits for the knowledge stop.
QCoro::Task<> prepareSyncDirectoryMigration(std::shared_ptr<SyncManager> syncManager,
                                            std::shared_ptr<KnowledgeSyncManager> knowledgeSync);
// Always clears the flag; signed in, refreshes the root, starts the sync manager again and
// resumes file sync.
QCoro::Task<> finishSyncDirectoryMigration(SyncOverlayBridge* bridge, std::shared_ptr<SyncManager> syncManager);

}  // namespace iw::shell
