#pragma once
// What the sync-folder service shows the user: the first-run dialog and a toast. The program
// uses the widgets (SyncDirectoryWidgetPrompts); logic tests use a fake.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw {

class SyncDirectoryPrompts {
public:
    // The dialog's two actions. Each runs on a press and answers whether the dialog closes
    // (with true); false leaves it open. The dialog keeps them alive while they run.
    struct FirstRunChoices {
        std::function<QCoro::Task<bool>()> startSync;  // the confirm button
        std::function<QCoro::Task<bool>()> change;     // the link beside the path
    };

    virtual ~SyncDirectoryPrompts() = default;

    // Shows the first-run dialog for the folder (no cancel, not dismissible) and completes when
    // it closes: true only when an action closed it. Errors of an action pass on.
    virtual QCoro::Task<bool> confirmFirstSyncDirectory(QString folder, FirstRunChoices choices) = 0;
    virtual void showToast(const QString& text) = 0;
};

}  // namespace iw
