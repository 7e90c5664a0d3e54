/*
 * Shows the controller's state and holds no device data of its own: each change signal makes
 * build() throw away the whole column and create it again from the current lists. The title is
 * updated separately, since it depends only on the selection. Clicks go back to the controller as
 * detached coroutines, and their effects return through the same signals. The page shares
 * ownership of the controller, so logic_ stays valid as long as the page does.
 */
#include "assistant/ui/page/direct_transfer/direct_transfer_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/keyboard_link/device_list_parts.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant::direct_transfer {

namespace parts = device_parts;

DirectTransferPage::DirectTransferPage(QWidget* parent)
    : QWidget(parent), logic_(DependencyRegistry::instance().find<DirectTransferLogic>()) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(body);
    frame_ = new BasePageWidget(QString(), scroll, BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    connect(logic_.get(), &DirectTransferLogic::changed, this, &DirectTransferPage::build);
    // The signal's flag is dropped; build() asks the controller for searching() instead, so both
    // connections can share one slot.
    connect(logic_.get(), &DirectTransferLogic::searchingChanged, this, &DirectTransferPage::build);
    connect(logic_.get(), &DirectTransferLogic::sharePathsChanged, this, &DirectTransferPage::updateTitle);
    updateTitle();
    build();
}

DirectTransferPage::~DirectTransferPage() = default;

void DirectTransferPage::updateTitle() {
    const QStringList& selected = logic_->sharePaths();
    frame_->titleLabel()->setText(selected.isEmpty()
                                      ? iw::tr(QStringLiteral("assistant_lan_transfer_title"))
                                      : iw::trArgs(QStringLiteral("file_explorer_multiple_files"), {QString::number(selected.size())}));
}

void DirectTransferPage::build() {
    // Emptying the layout does not delete its widgets. They go through deleteLater because a
    // rebuild can start from a click inside one of them, such as the refresh row, whose handler
    // must still return. The trailing stretch has no widget, so only its item is deleted.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    column_->addWidget(parts::note(iw::tr(QStringLiteral("assistant_lan_transfer_instructions"))));
    if (!logic_->paired().isEmpty()) {
        column_->addWidget(parts::heading(iw::tr(QStringLiteral("assistant_lan_transfer_label_linked_devices"))));
        std::vector<QWidget*> rows;
        for (const Connection& connection : logic_->paired()) rows.push_back(_itemPairedBuild(connection.device, connection.online));
        column_->addWidget(parts::card(rows));
    }
    column_->addWidget(parts::refreshRow(iw::tr(QStringLiteral("assistant_lan_transfer_label_device_list")), logic_->searching(),
                                         [logic = logic_] { startDetached(logic->searchDevice()); }));
    std::vector<QWidget*> found;
    for (const DeviceEntity& device : logic_->scanList()) found.push_back(_itemBuild(device));
    if (!found.empty()) column_->addWidget(parts::card(found));
    // Takes up the spare height, so that a short list stays at the top.
    column_->addStretch(1);
}

// The row itself is the action here: a click pairs, and there are no buttons. The device is
// captured by value because scanList_ may be refilled before the click.
QWidget* DirectTransferPage::_itemBuild(const DeviceEntity& device) {
    return parts::deviceRow(device.deviceName.value_or(QString()), {device.sn.value_or(QString())}, {},
                            [this, device] { startDetached(logic_->pairDevice(device, this)); },
                            QStringLiteral("found:") + device.sn.value_or(QString()));
}

// The opposite of a found row: no action on the row, only the delete and send buttons. The prefix
// in the last argument tells the two kinds apart, so serial "A1" gives "paired:A1" here and
// "found:A1" there.
QWidget* DirectTransferPage::_itemPairedBuild(const DeviceEntity& device, bool online) {
    const QString state = iw::tr(online ? QStringLiteral("assistant_lan_transfer_device_connected")
                                        : QStringLiteral("assistant_lan_transfer_device_disconnect"));
    return parts::deviceRow(
        device.deviceName.value_or(QString()), {device.sn.value_or(QString()), state},
        {parts::RowButton{iw::tr(QStringLiteral("assistant_lan_transfer_delete_device")), QStringLiteral("delete"),
                          [this, device] { startDetached(confirmRemove(device)); }},
         parts::RowButton{iw::tr(QStringLiteral("assistant_lan_transfer_btn_send_file")), QStringLiteral("send"),
                          [this, device] { startDetached(logic_->selectFile(device, this)); }}},
        {}, QStringLiteral("paired:") + device.sn.value_or(QString()));
}

QCoro::Task<> DirectTransferPage::confirmRemove(DeviceEntity device) {
    QPointer<DirectTransferPage> self(this);
    auto* text = new QLabel(iw::trArgs(QStringLiteral("assistant_lan_transfer_delete_pair_hint"), {device.deviceName.value_or(QString())}));
    text->setWordWrap(true);
    const std::optional<bool> confirmed = co_await ui::showDialog(
        this, ui::messageDialog(text, ui::MessageDialogOptions{.title = iw::tr(QStringLiteral("assistant_alert_title_hint"))}),
        ui::Dismissible::Yes);
    // Only an explicit confirmation removes the device; a refusal and a dismissed dialog both end
    // here. The page must be checked first, since logic_ is its member and may have gone with it
    // during the wait.
    if (!self || confirmed != true) co_return;
    co_await logic_->remove(device);
}

}  // namespace iw::assistant::direct_transfer
