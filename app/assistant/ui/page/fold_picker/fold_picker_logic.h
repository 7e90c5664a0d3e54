#pragma once
// The controller of one folder picker level: the subfolders of the level's folder, fetched
// with the folder list query. Registered under the folder's id as tag. UI thread only.

#include "assistant/model/bean/file_list_beans.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <vector>

namespace iw::assistant {

class FoldPickerLogic : public QObject {
    Q_OBJECT
public:
    const std::vector<FolderEntity>& folders() const { return folders_; }
    RefreshController& refreshController() { return refreshController_; }

    // POST "file/folder/list/query" {"directoryId": id, "idList": [id]}; the answer's folders
    // (none: an empty list) replace the list; a failure leaves it. Ends the refresh either way.
    QCoro::Task<> getFoldList(QString id);

signals:
    void foldersChanged();

private:
    std::vector<FolderEntity> folders_;
    RefreshController refreshController_;
};

}  // namespace iw::assistant
