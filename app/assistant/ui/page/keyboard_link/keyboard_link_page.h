#pragma once
// The keyboard-link page ("/keyboardLink"): the paired tablets with their delete and open
// buttons, the refresh row and the tablets found that can be paired. The open button checks
// the last stored tablet's transfer port before the keyboard page opens. UI thread.

#include "assistant/model/bean/device_entity.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QVBoxLayout;

namespace iw::assistant::keyboard_link {

class KeyboardLinkLogic;

class KeyboardLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardLinkPage(QWidget* parent = nullptr);
    ~KeyboardLinkPage() override;

    QCoro::Task<> _openKeyboard();

private:
    void build();
    QWidget* _itemBuild(const DeviceEntity& device);
    QWidget* _itemPairedBuild(const DeviceEntity& device);
    QCoro::Task<> confirmRemove(DeviceEntity device);

    std::shared_ptr<KeyboardLinkLogic> logic_;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace iw::assistant::keyboard_link
