#pragma once
// The sync-folder service's prompts as the program shows them: the first-run dialog, a
// standard message dialog over the application's window, and the standard toast.

#include "lib_base/sync_directory/sync_directory_prompts.h"

#include <QWidget>

#include <functional>

namespace iw {

class SyncDirectoryWidgetPrompts final : public SyncDirectoryPrompts {
public:
    // Finds the window the dialog opens over (null: a window of its own). The default takes the
    // active window, else the first visible top-level window.
    using WindowFinder = std::function<QWidget*()>;

    explicit SyncDirectoryWidgetPrompts(WindowFinder window = {});

    // Title "Select Sync Folder"; the folder under "Files will sync to: " with the link "Change"
    // at its end; the one button "Start Sync". Neither Esc nor a click outside closes it. While
    // an action runs, both controls are disabled; an action that fails closes the dialog and its
    // error passes on.
    QCoro::Task<bool> confirmFirstSyncDirectory(QString folder, FirstRunChoices choices) override;
    void showToast(const QString& text) override;

private:
    WindowFinder window_;
};

}  // namespace iw
