#pragma once
// The sync-folder change flow: refuses while a file sync runs, asks whether to pick a folder
// or use the default one, checks the choice (validator, same folder, nesting, emptiness),
// confirms a move when the current folder can be moved from, then shows the migration dialog.
// UI thread only.

#include <plugin_note/common/sync_directory_callbacks.h>

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace iw::assistant {

// True when the migration dialog was shown (whatever its outcome), false when the flow stopped
// before it. onPathChanged runs after the dialog closed.
QCoro::Task<bool> runChangeSyncDirectoryFlow(note::FolderPicker picker, std::function<void()> onPathChanged = {});

// Shows the migration dialog for the target (moving the files, or switching to it empty) and
// completes when it has closed; its controller is registered meanwhile.
QCoro::Task<> navigateToSyncDirectoryMigration(bool migrateFiles, QString targetPath);

// Where the flow's dialogs show: the active window, else none.
QWidget* syncDirectoryDialogParent();

}  // namespace iw::assistant
