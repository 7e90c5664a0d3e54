/*
 * Keeps the three task lists that the page draws and the selection made in them. Each delivery
 * from WorkManager's callback replaces the lists through regroup() and emits listsChanged.
 * Select-all, ticking and deleting work on the list at currentIndex_, so that index must follow
 * the visible tab. editModeChanged also tells of a change in allSelected_, not only of edit mode
 * itself.
 */
#include "assistant/ui/page/transfer_list/transfer_list_logic.h"

#include "assistant/service/work_manager.h"
#include "lib_base/database/database.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>

namespace iw::assistant {

using db::DownloadTask;
using db::DownloadTaskStatus;
using db::TaskType;

// Constructor and destructor are defined here because the unique_ptr member needs the full
// WatchedQuery type, which the header only declares.
TransferListLogic::TransferListLogic() = default;
TransferListLogic::~TransferListLogic() = default;

TaskLists TransferListLogic::regroup(const std::vector<DownloadTask>& rows) {
    TaskLists lists;
    const TaskType types[] = {TaskType::download, TaskType::upload, TaskType::direct};
    for (std::size_t tab = 0; tab < 3; ++tab) {
        // Two passes per tab put unfinished rows first and keep the incoming order within each
        // group: uploads A complete, B running, C complete become B, A, C.
        for (const bool complete : {false, true}) {
            for (const DownloadTask& row : rows) {
                if (row.type == types[tab] && (row.status == DownloadTaskStatus::complete) == complete) lists[tab].push_back({false, row});
            }
        }
    }
    return lists;
}

int TransferListLogic::initialIndex(const std::optional<QString>& type) {
    const QString names[] = {QStringLiteral("download"), QStringLiteral("upload"), QStringLiteral("direct")};
    for (int i = 0; i < 3; ++i) {
        // An empty optional equals none of the names and so falls through to 0.
        if (type == names[i]) return i;
    }
    return 0;
}

void TransferListLogic::onReady() { listenDownloadList(); }

void TransferListLogic::onClose() { subscription_.reset(); }

void TransferListLogic::listenDownloadList() {
    // A second call keeps the existing subscription; after onClose a new one can be made.
    if (subscription_) return;
    QPointer<TransferListLogic> self(this);
    subscription_ = WorkManager::registerCallback([self](const std::vector<DownloadTask>& rows) {
        if (!self) return;
        self->taskLists_ = regroup(rows);
        emit self->listsChanged();
    });
}

void TransferListLogic::toggleEditMode(std::optional<bool> editMode) {
    editMode_ = editMode.value_or(!editMode_);
    // Leaving edit mode keeps the ticks in the beans; they are cleared on the next entry, in all
    // three lists.
    if (editMode_) {
        allSelected_ = false;
        for (auto& list : taskLists_) {
            for (TaskBean& bean : list) bean.selected = false;
        }
    }
    emit editModeChanged();
    emit listsChanged();
}

void TransferListLogic::toggleSelectAll() {
    // Follows the flag, not the ticks: with two of three rows ticked the flag is false, so this
    // ticks all three.
    allSelected_ = !allSelected_;
    for (TaskBean& bean : taskLists_[currentIndex_]) bean.selected = allSelected_;
    emit listsChanged();
    emit editModeChanged();
}

void TransferListLogic::selectItem(std::size_t index, bool value) {
    std::vector<TaskBean>& list = taskLists_[currentIndex_];
    if (index >= list.size()) return;
    list[index].selected = value;
    emit listsChanged();
    // Computed before editModeChanged is emitted, because the select-all button's text is read
    // from it in response.
    allSelected_ = std::all_of(list.begin(), list.end(), [](const TaskBean& bean) { return bean.selected; });
    emit editModeChanged();
}

QCoro::Task<> TransferListLogic::deleteSelected() {
    // The ids are copied out before the await, since an update may replace the lists meanwhile. No
    // member is used after it.
    std::vector<std::int64_t> ids;
    for (const TaskBean& bean : taskLists_[currentIndex_]) {
        if (bean.selected) ids.push_back(bean.data.id);
    }
    if (ids.empty()) co_return;
    auto removing = WorkManager::removeTasks(ids);
    const std::optional<std::int64_t> removed = co_await std::move(removing);
    if (!removed) {
        ui::toast_util::showError(QStringLiteral("Delete Failed"));
        co_return;
    }
    ui::toast_util::showToast(QStringLiteral("删除成功"));
}

}  // namespace iw::assistant
