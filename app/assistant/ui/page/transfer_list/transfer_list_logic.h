#pragma once
// The transfer list's controller: the signed-in user's task rows regrouped into the three tabs
// (download, upload, direct; unfinished rows before complete ones, each group newest first) on
// every change of download_tasks, the shown tab, the edit mode and the selection of the shown
// tab. Every regrouping starts unselected. UI thread only.

#include "assistant/ui/page/transfer_list/select_bean.h"
#include "lib_base/database/tables/download_tasks.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace iw::db {
class WatchedQuery;
}

namespace iw::assistant {

using TaskBean = SelectBean<db::DownloadTask>;
using TaskLists = std::array<std::vector<TaskBean>, 3>;

class TransferListLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    TransferListLogic();
    ~TransferListLogic() override;

    // Rows newest first → the three tabs' lists.
    static TaskLists regroup(const std::vector<db::DownloadTask>& rows);
    // The tab of a route's "type": "download" 0, "upload" 1, "direct" 2, anything else 0.
    static int initialIndex(const std::optional<QString>& type);

    const TaskLists& taskLists() const { return taskLists_; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index) { currentIndex_ = index; }
    bool editMode() const { return editMode_; }
    bool allSelected() const { return allSelected_; }

    void onReady() override;
    void onClose() override;
    void listenDownloadList();
    // Flips edit mode, or sets it; entering it clears every tick and allSelected.
    void toggleEditMode(std::optional<bool> editMode = std::nullopt);
    void toggleSelectAll();
    void selectItem(std::size_t index, bool value);
    // Removes the ticked rows of the shown tab: none ticked → nothing; "删除成功" when removed,
    // the error toast "Delete Failed" when the removal failed. Edit mode stays.
    QCoro::Task<> deleteSelected();

signals:
    void listsChanged();
    void editModeChanged();

private:
    TaskLists taskLists_;
    int currentIndex_ = 0;
    bool editMode_ = false;
    bool allSelected_ = false;
    std::unique_ptr<db::WatchedQuery> subscription_;
};

}  // namespace iw::assistant
