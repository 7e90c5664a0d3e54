/*
 * Loads one folder's subfolders and ends the pull-to-refresh state whether or not the request
 * succeeded.
 */
#include "assistant/ui/page/fold_picker/fold_picker_logic.h"

#include "assistant/model/net/rest_client.h"

#include <QPointer>

namespace iw::assistant {

QCoro::Task<> FoldPickerLogic::getFoldList(QString id) {
    QPointer<FoldPickerLogic> self(this);
    // Stays empty only on failure. An answer without folders gives an empty vector instead, which
    // does clear the list.
    std::optional<std::vector<FolderEntity>> folders;
    try {
        auto pending = NetClient::_getInstance().client.folderList(id, QStringList{id});
        const FoldListResultEntity answer = co_await std::move(pending);
        folders = answer.folderVOList.value_or(std::vector<FolderEntity>{});
    } catch (...) {
        // The list stays as it was; no message.
    }
    if (!self) co_return;
    if (folders) {
        folders_ = std::move(*folders);
        emit foldersChanged();
    }
    refreshController_.refreshCompleted();
}

}  // namespace iw::assistant
