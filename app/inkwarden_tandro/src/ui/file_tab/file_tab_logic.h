#pragma once
// FileTabLogic: the file tab's controller. It owns the file browser's container controller
// and the list of root folders (the six standard folders of the sync folder). Signed in, it
// loads the roots when it starts (after the sync folder is ready) and, while the sync-folder
// service is registered, follows its state: each time the folder becomes ready the overlay
// root and the listing are refreshed. Registered by the first of the root list and the file
// tab page, removed with the page. UI thread only.

#include "file_explorer/file_container_controller.h"
#include "file_explorer/file_entity.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace iw::shell {

class FileTabLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    FileTabLogic();
    ~FileTabLogic() override;

    file_explorer::FileContainerController& container() const { return *container_; }
    const std::vector<file_explorer::FileEntity>& rootList() const { return rootList_; }
    void setRootList(std::vector<file_explorer::FileEntity> roots);

    void onInit() override;
    void onClose() override;

signals:
    void rootListChanged();

private:
    QCoro::Task<> reloadRootList();
    QCoro::Task<> refreshSyncOverlayRoot();

    std::unique_ptr<file_explorer::FileContainerController> container_;
    std::vector<file_explorer::FileEntity> rootList_;
    QMetaObject::Connection stateListener_;
};

}  // namespace iw::shell
