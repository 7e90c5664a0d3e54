/*
 * Keeps the icon's state in its own members and mirrors it to the desktop's tray icon when there
 * is one. Presses on that icon and clicks in the menu go through the same two fire methods that
 * callers can use directly, so listeners see no difference between real and injected events.
 */
#include "tray/tray.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include <algorithm>

namespace iw::tray {

// The tray is looked for only here: an icon made without one stays headless even if a tray appears
// later.
Tray::Tray() : menu_(std::make_unique<QMenu>()) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        systemIcon_ = std::make_unique<QSystemTrayIcon>();
        // The tray reports a press of either button as one of these reasons.
        QObject::connect(systemIcon_.get(), &QSystemTrayIcon::activated, systemIcon_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger) fireButtonDown(TrayButton::left);
                             else if (reason == QSystemTrayIcon::Context) fireButtonDown(TrayButton::right);
                         });
    }
}

Tray::~Tray() = default;

Tray& Tray::instance() {
    static Tray* tray = new Tray();  // lives to the end of the process, like the icon itself
    return *tray;
}

// The path is kept even when headless. The tray icon first becomes visible here, once it has a
// picture to show.
void Tray::setIcon(const QString& iconPath) {
    iconPath_ = iconPath;
    if (systemIcon_) {
        systemIcon_->setIcon(QIcon(iconPath));
        systemIcon_->show();
    }
}

bool Tray::showsIcon() const {
    return systemIcon_ && systemIcon_->isVisible() && !systemIcon_->icon().isNull() && QSystemTrayIcon::isSystemTrayAvailable();
}

void Tray::setToolTip(const QString& text) {
    toolTip_ = text;
    if (systemIcon_) systemIcon_->setToolTip(text);
}

// Separators use up ids as well, and the counter never restarts: a menu of three items gets 1 to
// 3, the next one starts at 4.
std::vector<TrayMenuItem> Tray::setContextMenu(std::vector<TrayMenuItem> items) {
    for (TrayMenuItem& item : items) item.id = nextId_++;
    items_ = std::move(items);
    rebuildMenu();
    return items_;
}

void Tray::rebuildMenu() {
    // Clearing deletes the old actions, which the menu owns, and their connections with them.
    menu_->clear();
    for (const TrayMenuItem& item : items_) {
        if (item.type == TrayItemType::separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.label);
        action->setEnabled(!item.disabled);
        // Captured by value, since the loop's item is gone when the click comes.
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, menu_.get(), [this, id] { fireMenuItemClick(id); });
    }
}

// Returns at once; the choice arrives later through the action's triggered signal.
void Tray::popUpContextMenu() {
    // A pop-up menu takes no activation from the application's windows.
    menu_->popup(QCursor::pos());
}

void Tray::addListener(TrayListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Tray::removeListener(TrayListener* listener) { std::erase(listeners_, listener); }

void Tray::fireButtonDown(TrayButton button) {
    const std::vector<TrayListener*> listeners = listeners_;  // a listener may remove itself
    for (TrayListener* listener : listeners) {
        if (button == TrayButton::left) listener->onTrayIconMouseDown();
        else listener->onTrayIconRightMouseDown();
    }
}

void Tray::fireMenuItemClick(int id) {
    // Copied for the same reason as above. A listener removed during the round is still called in
    // it, so it must stay alive until the round ends.
    const std::vector<TrayListener*> listeners = listeners_;
    for (TrayListener* listener : listeners) listener->onTrayMenuItemClick(id);
}

}  // namespace iw::tray
