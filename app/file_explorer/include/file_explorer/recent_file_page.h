#pragma once
// The recent-files page ("/recentPage"): its logic follows the manager's list (newest first);
// the page shows one tile per file in a SelectableWidget inside FileShortcuts. Delete removes
// the selected rows (the files stay); a double click opens the file, or says it is gone.

#include "file_explorer/recent_file_manager.h"
#include "file_explorer/selectable_widget.h"

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace iw::file_explorer {

class RecentFileLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    const std::vector<RecentFile>& files() const { return files_; }
    void onReady() override;
    void onClose() override;
    // Removes the rows of the keys.
    void remove(QStringList ids);

signals:
    void filesChanged();

private:
    std::vector<RecentFile> files_;
    std::unique_ptr<db::WatchedQuery> watching_;
};

class RecentFilePage final : public QWidget {
    Q_OBJECT
public:
    explicit RecentFilePage(QWidget* parent = nullptr);

    SelectableWidget* list() const { return list_; }
    // Opens the file of the row: the sync folder joined with its key (an absolute key as it is).
    void open(int index);

private:
    void render();

    std::shared_ptr<RecentFileLogic> logic_;
    SelectableWidget* list_;
};

}  // namespace iw::file_explorer
