#pragma once
// The context menus of the page list and the page overview: QMenus of QWidgetActions in the
// page-list look, each entry 48 high, entries of the page menu parted by 16-high dividers.
// Choosing an entry closes the menu before its action runs.

#include <QMenu>
#include <QString>
#include <QWidget>

#include <functional>

namespace iw::plugin_note {

struct PageMenuEntry {
    QString icon;      // an asset such as "assets/icons/ic_export.svg"
    QString labelKey;  // translated
    std::function<void()> action;
};

inline constexpr int pageMenuItemHeight = 48;
inline constexpr int pageMenuDividerHeight = 16;
inline constexpr int pageMenuMinWidth = 230;

// The entries in order, dividers between them; at least 230 wide and as high as its entries.
QMenu* buildPageMenu(const QList<PageMenuEntry>& entries, QWidget* parent);
// One text entry "txt_paste", at least 230 × 59.
QMenu* buildPasteMenu(std::function<void()> paste, QWidget* parent);

// The menu's entries of the page menu, for the page list and the overview.
QList<PageMenuEntry> pageListMenuEntries(std::function<void()> exportPages, std::function<void()> copy,
                                         std::function<void()> cut, std::function<void()> remove);

}  // namespace iw::plugin_note
