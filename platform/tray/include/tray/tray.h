#pragma once
// The application's icon in the system tray: icon, tooltip, a context menu of items, a pop-up
// of that menu, and the button and menu events of the icon. Where the desktop has no tray
// (offscreen, some window managers) the icon is headless: it keeps what it was given and still
// reports the events that fireButtonDown and fireMenuItemClick inject. UI thread only.

#include <QIcon>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace iw::tray {

enum class TrayItemType { normal, separator };

// One item of the context menu. The tray gives each item its id when the menu is set.
struct TrayMenuItem {
    std::optional<QString> key;
    TrayItemType type = TrayItemType::normal;
    QString label;
    bool disabled = false;
    int id = 0;

    static TrayMenuItem item(QString key, QString label) { return {std::move(key), TrayItemType::normal, std::move(label)}; }
    static TrayMenuItem separator() { return {std::nullopt, TrayItemType::separator, {}, true}; }
};

class TrayListener {
public:
    virtual ~TrayListener() = default;
    virtual void onTrayIconMouseDown() {}
    virtual void onTrayIconRightMouseDown() {}
    // Called with the id of the clicked item.
    virtual void onTrayMenuItemClick(int id) { (void)id; }
};

enum class TrayButton { left, right };

class Tray {
public:
    Tray();
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The process's tray icon, made on first use.
    static Tray& instance();

    // True when the desktop had a system tray when the icon was made.
    bool isSystemTray() const { return systemIcon_ != nullptr; }
    // True when the icon shows there now: the tray is still up and the icon was set and could
    // be drawn. Without it the user has no tray menu to reach the program by.
    bool showsIcon() const;

    void setIcon(const QString& iconPath);
    void setToolTip(const QString& text);
    // Gives each item an id (unique for this tray) and returns the items with their ids.
    std::vector<TrayMenuItem> setContextMenu(std::vector<TrayMenuItem> items);
    // Shows the context menu at the pointer, without raising the application's windows.
    void popUpContextMenu();

    QString toolTip() const { return toolTip_; }
    QString iconPath() const { return iconPath_; }
    const std::vector<TrayMenuItem>& menuItems() const { return items_; }
    // The context menu as built from the items (for pictures of it).
    QMenu* menu() const { return menu_.get(); }

    void addListener(TrayListener* listener);
    void removeListener(TrayListener* listener);

    // Button down on the icon, as the tray reports it; a button up is ignored.
    void fireButtonDown(TrayButton button);
    void fireMenuItemClick(int id);

private:
    void rebuildMenu();

    std::unique_ptr<QSystemTrayIcon> systemIcon_;
    std::unique_ptr<QMenu> menu_;
    std::vector<TrayListener*> listeners_;
    std::vector<TrayMenuItem> items_;
    QString toolTip_;
    QString iconPath_;
    int nextId_ = 1;
};

}  // namespace iw::tray
