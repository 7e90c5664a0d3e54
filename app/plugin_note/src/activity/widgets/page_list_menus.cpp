/*
 * Builds popup menus whose rows are widgets placed in QWidgetActions. Both builders start from
 * emptyMenu, give each row a fixed height through MenuEntryAction, and wrap its callback so that
 * the menu closes first. The returned menu deletes itself on closing, so callers must not keep
 * using the pointer after that.
 */
#include "plugin_note/activity/widgets/page_list_menus.h"

#include "plugin_note/activity/widgets/popup_menu_item_widget.h"

#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QWidgetAction>

#include <algorithm>

namespace iw::plugin_note {
namespace {

constexpr int pasteMenuMinHeight = 59;

// An entry's content made clickable: a press on it chooses the action.
class MenuEntryAction : public QWidgetAction {
public:
    // The action takes ownership of content through setDefaultWidget and is itself a child of the
    // menu, so both go away with it.
    MenuEntryAction(QWidget* content, std::function<void()> action, QMenu* menu) : QWidgetAction(menu) {
        content->setFixedHeight(pageMenuItemHeight);
        content->setMinimumWidth(pageMenuMinWidth);
        setDefaultWidget(content);
        // An empty callback is allowed: the entry then does nothing of its own.
        connect(this, &QAction::triggered, menu, [action = std::move(action)] {
            if (action) action();
        });
    }
};

QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedHeight(pageMenuDividerHeight);
    line->setAutoFillBackground(false);
    return line;
}

QMenu* emptyMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Qt defers this deletion to the event loop, so the closure made by afterClosing still exists
    // when its action runs after close().
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; }"));
    return menu;
}

// The menu closes before the action runs.
std::function<void()> afterClosing(QMenu* menu, std::function<void()> action) {
    return [menu, action = std::move(action)] {
        menu->close();
        if (action) action();
    };
}

}  // namespace

QMenu* buildPageMenu(const QList<PageMenuEntry>& entries, QWidget* parent) {
    QMenu* menu = emptyMenu(parent);
    int height = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Dividers go between entries, so n entries get n - 1 of them; four entries add up to four
        // item heights and three divider heights.
        if (i > 0) {
            auto* line = new QWidgetAction(menu);
            line->setDefaultWidget(divider());
            // Disabled, so the divider cannot be chosen like an entry.
            line->setEnabled(false);
            menu->addAction(line);
            height += pageMenuDividerHeight;
        }
        const PageMenuEntry& entry = entries.at(i);
        auto* content = new page_list::PopupMenuItemWidget(entry.icon, iw::tr(entry.labelKey));
        content->setContentsMargins(16, 0, 16, 0);
        // The untranslated key serves as object name, so the row can be found whatever the
        // interface language.
        content->setObjectName(entry.labelKey);
        menu->addAction(new MenuEntryAction(content, afterClosing(menu, entry.action), menu));
        height += pageMenuItemHeight;
    }
    // The summed height is a minimum with a floor of 59, which also applies to an empty entry
    // list.
    menu->setMinimumSize(pageMenuMinWidth, std::max(height, 59));
    return menu;
}

QMenu* buildPasteMenu(std::function<void()> paste, QWidget* parent) {
    QMenu* menu = emptyMenu(parent);
    auto* label = new QLabel(iw::tr(QStringLiteral("txt_paste")));
    label->setObjectName(QStringLiteral("txt_paste"));
    QFont font = ui::bodyFontAt(18);
    label->setFont(font);
    label->setContentsMargins(16, 0, 16, 0);
    menu->addAction(new MenuEntryAction(label, afterClosing(menu, std::move(paste)), menu));
    // One row needs no summing; the fixed minimum equals the floor used in buildPageMenu.
    menu->setMinimumSize(pageMenuMinWidth, pasteMenuMinHeight);
    return menu;
}

// The list order is the order shown in the menu. Each callback is moved into its entry, and
// buildPageMenu translates the label keys later.
QList<PageMenuEntry> pageListMenuEntries(std::function<void()> exportPages, std::function<void()> copy,
                                         std::function<void()> cut, std::function<void()> remove) {
    return {
        {QStringLiteral("assets/icons/ic_export.svg"), QStringLiteral("txt_export"), std::move(exportPages)},
        {QStringLiteral("assets/icons/ic_copy.svg"), QStringLiteral("txt_copy"), std::move(copy)},
        {QStringLiteral("assets/icons/ic_cut.svg"), QStringLiteral("txt_cut"), std::move(cut)},
        {QStringLiteral("assets/icons/ic_delete.svg"), QStringLiteral("txt_delete"), std::move(remove)},
    };
}

}  // namespace iw::plugin_note
