#pragma once
// The direct-transfer page ("/transfer"): the paired tablets with whether each answered, their
// delete and send buttons, the refresh row and the tablets found that can be paired. The title
// counts the selected files while there are some. UI thread.

#include "assistant/model/bean/device_entity.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QVBoxLayout;

namespace iw::assistant {
class BasePageWidget;
}

namespace iw::assistant::direct_transfer {

class DirectTransferLogic;

class DirectTransferPage : public QWidget {
    Q_OBJECT
public:
    explicit DirectTransferPage(QWidget* parent = nullptr);
    ~DirectTransferPage() override;

private:
    void build();
    void updateTitle();
    QWidget* _itemBuild(const DeviceEntity& device);
    QWidget* _itemPairedBuild(const DeviceEntity& device, bool online);
    QCoro::Task<> confirmRemove(DeviceEntity device);

    std::shared_ptr<DirectTransferLogic> logic_;
    BasePageWidget* frame_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace iw::assistant::direct_transfer
