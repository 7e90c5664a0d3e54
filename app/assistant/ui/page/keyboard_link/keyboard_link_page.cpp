/*
 * Turns the controller's state into a column of rows and rebuilds the whole column whenever a
 * controller signal asks for it. Buttons in the rows start detached coroutines: searching, pairing
 * and removal run in the controller, while opening the keyboard reads the stored devices, sets the
 * controller's target address, probes it and then pushes the next route. Such a coroutine can
 * outlast the page, so after a wait the page is touched only through a checked QPointer.
 */
#include "assistant/ui/page/keyboard_link/keyboard_link_page.h"

#include "assistant/device_manager/device_database.h"
#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/keyboard_link/device_list_parts.h"
#include "assistant/ui/page/keyboard_link/keyboard_link_logic.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_util.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant::keyboard_link {

namespace parts = device_parts;

// The controller comes from the registry, so it has to be registered before the page is made.
// Signals report later changes only, hence the first build() at the end. The connections name the
// page as receiver and so end with it, though the controller may live on.
KeyboardLinkPage::KeyboardLinkPage(QWidget* parent) : QWidget(parent), logic_(DependencyRegistry::instance().find<KeyboardLinkLogic>()) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(body);
    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_keyboard_link_title")), scroll, BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    connect(logic_.get(), &KeyboardLinkLogic::changed, this, &KeyboardLinkPage::build);
    connect(logic_.get(), &KeyboardLinkLogic::searchingChanged, this, &KeyboardLinkPage::build);
    // Only switching the flag on rebuilds the list; switching it off leaves the rows as they are.
    connect(logic_.get(), &KeyboardLinkLogic::pairedFlagChanged, this, [this](bool on) {
        if (on) build();
    });
    build();
}

KeyboardLinkPage::~KeyboardLinkPage() = default;

// Empties the column and fills it again from the controller's lists. takeAt() gives up the layout
// item but not its widget, so the two are freed separately. The widget goes through deleteLater()
// because a rebuild can be set off by a click inside one of the rows being removed.
void KeyboardLinkPage::build() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    column_->addWidget(parts::note(iw::tr(QStringLiteral("assistant_keyboard_link_instructions"))));
    if (!logic_->paired().isEmpty()) {
        column_->addWidget(parts::heading(iw::tr(QStringLiteral("assistant_keyboard_link_label_linked_devices"))));
        std::vector<QWidget*> rows;
        for (const Connection& connection : logic_->paired()) rows.push_back(_itemPairedBuild(connection.device));
        column_->addWidget(parts::card(rows));
    }
    // This row is added even when both lists are empty, so a search can be started at any time.
    // Its callback holds the controller itself and does not need the page.
    column_->addWidget(parts::refreshRow(iw::tr(QStringLiteral("assistant_keyboard_link_label_device_list")), logic_->searching(),
                                         [logic = logic_] { startDetached(logic->searchDevice()); }));
    std::vector<QWidget*> found;
    for (const DeviceEntity& device : logic_->discovered()) found.push_back(_itemBuild(device));
    if (!found.empty()) column_->addWidget(parts::card(found));
    column_->addStretch(1);
}

// The callback keeps its own copy of the device, since the controller's list can change before the
// click. The last argument puts a prefix before the serial number: A1 gives "found:A1" here and
// "paired:A1" in a paired row, so the two stay distinct.
QWidget* KeyboardLinkPage::_itemBuild(const DeviceEntity& device) {
    return parts::deviceRow(device.deviceName.value_or(QString()), {device.sn.value_or(QString())}, {},
                            [this, device] { startDetached(logic_->pairDevice(device, this)); },
                            QStringLiteral("found:") + device.sn.value_or(QString()));
}

// Delete acts on this row's device, but open takes no device: _openKeyboard() picks the last
// stored one, whichever row was clicked.
QWidget* KeyboardLinkPage::_itemPairedBuild(const DeviceEntity& device) {
    return parts::deviceRow(
        device.deviceName.value_or(QString()), {device.sn.value_or(QString())},
        {parts::RowButton{iw::tr(QStringLiteral("assistant_keyboard_link_delete_device")), QStringLiteral("delete"),
                          [this, device] { startDetached(confirmRemove(device)); }},
         parts::RowButton{iw::tr(QStringLiteral("assistant_keyboard_link_open_link")), QStringLiteral("open"),
                          [this] { startDetached(_openKeyboard()); }}},
        {}, QStringLiteral("paired:") + device.sn.value_or(QString()));
}

// The device is taken by value so that it lives in the coroutine while the dialog is open, even if
// the rows are rebuilt meanwhile.
QCoro::Task<> KeyboardLinkPage::confirmRemove(DeviceEntity device) {
    QPointer<KeyboardLinkPage> self(this);
    auto* text = new QLabel(iw::trArgs(QStringLiteral("assistant_keyboard_link_delete_pair_hint"), {device.deviceName.value_or(QString())}));
    text->setWordWrap(true);
    const std::optional<bool> confirmed = co_await ui::showDialog(
        this, ui::messageDialog(text, ui::MessageDialogOptions{.title = iw::tr(QStringLiteral("assistant_alert_title_hint"))}),
        ui::Dismissible::Yes);
    // An empty answer also compares unequal to true, so dismissing the dialog counts as no. The
    // page is checked first because logic_ below is its member.
    if (!self || confirmed != true) co_return;
    co_await logic_->remove(device);
}

QCoro::Task<> KeyboardLinkPage::_openKeyboard() {
    QPointer<KeyboardLinkPage> self(this);
    // This copy keeps the controller alive across the waits and lets the target be set without
    // touching the page.
    std::shared_ptr<KeyboardLinkLogic> logic = logic_;
    ALog(QStringLiteral("KeyboardLinkState _openKeyboard()"));
    const std::vector<DeviceEntity> stored = co_await DeviceDatabase::provider().getDevices();
    const QString hint = iw::tr(QStringLiteral("assistant_keyboard_link_hint_connect_device"));
    if (stored.empty()) {
        ui::toast_util::showLongToast(hint);
        co_return;
    }
    // The target has to be set before the route is pushed, because the keyboard page's controller
    // reads its address from here. It stays set even when the port check fails.
    logic->targetIp = stored.back().address.value_or(QString());
    const bool reachable = co_await KeyboardLinkLogic::checkPort(logic->targetIp);
    ALog(QStringLiteral("KeyboardLinkState _openKeyboard() value ") + (reachable ? QStringLiteral("true") : QStringLiteral("false")),
         ALogMode::error);
    if (!reachable) {
        ui::toast_util::showLongToast(hint);
        co_return;
    }
    // The toasts above work without the page; only the push needs it to be still there.
    if (self) routing::pushFromPage(self, QStringLiteral("/keyboardState"));
}

}  // namespace iw::assistant::keyboard_link
