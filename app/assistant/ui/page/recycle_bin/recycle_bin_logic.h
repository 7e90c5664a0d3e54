#pragma once
// The recycle bin's controller: the first page of 20 entries, newest first, and the edit
// mode in which ticked entries are restored or deleted for good (one request over their ids
// in list order, then the success toast and a reload). Ticks survive leaving edit mode; a
// reload drops them. UI thread only.

#include "assistant/model/bean/file_list_beans.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::assistant {

class RecycleBinLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    const std::vector<RecycleListResultRecycleFileVOList>& entries() const { return entries_; }
    bool editMode() const { return editMode_; }
    RefreshController& refreshController() { return refreshController_; }

    void onReady() override;
    void toggleEditMode();
    void setSelected(std::size_t index, bool selected);
    QCoro::Task<> refreshList();
    QCoro::Task<> revert();
    // Deletes the ticked entries for good.
    QCoro::Task<> deleteForever();

signals:
    void entriesChanged();
    void editModeChanged(bool editMode);

private:
    QStringList selectedIds() const;

    std::vector<RecycleListResultRecycleFileVOList> entries_;
    bool editMode_ = false;
    RefreshController refreshController_;
};

}  // namespace iw::assistant
