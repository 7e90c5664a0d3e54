#pragma once
// PopupMenuRegion: an area that opens a context menu where its secondary button was pressed
// (nothing while disabled). The menu is a QMenu of entries drawn by us (MenuPopupItem): a 32 px
// icon box, the label cut with an ellipsis, and an arrow box for an entry with a submenu. An
// entry with a submenu opens it and keeps the menu; any other closes the menu with its value.
// onItemSelected hears the value (none when dismissed or the entry has none) once the menu has
// closed. UI thread only.

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace iw::calendar {

struct MenuPopupItem {
    QString label;
    QString iconPath;                      // an icon of the package's resources
    std::optional<QVariant> value{};       // what the menu answers when this entry is chosen
    std::vector<MenuPopupItem> submenu{};  // not empty: the entry opens this instead of closing
    std::function<void()> onSelected{};
    std::optional<QSize> constraints{};  // none: as wide as the menu, 32 high
    std::optional<QColor> labelColor{};
};

class PopupMenuRegion final : public QWidget {
    Q_OBJECT
public:
    using ItemSelected = std::function<void(std::optional<QVariant> value)>;

    // Takes ownership of the child, which fills the region.
    PopupMenuRegion(QWidget* child, std::vector<MenuPopupItem> menu, ItemSelected onItemSelected, std::function<void()> onShowMenu,
                    bool enable = true, QWidget* parent = nullptr);
    ~PopupMenuRegion() override;

    void setEnable(bool enable) { enable_ = enable; }
    bool enable() const { return enable_; }
    // The global position of the last press inside the area; the zero point before the first.
    QPoint tapPosition() const { return tapPosition_; }
    // The menu while it is open.
    QMenu* openMenu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> showMenu();

    std::vector<MenuPopupItem> entries_;
    ItemSelected onItemSelected_;
    std::function<void()> onShowMenu_;
    bool enable_;
    QPoint tapPosition_;
    QPointer<QMenu> menu_;
};

}  // namespace iw::calendar
