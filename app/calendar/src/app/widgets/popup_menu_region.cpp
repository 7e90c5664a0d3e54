/*
 * Wraps a child widget and opens a context menu when the right button is released over it.
 * eventFilter() notes where the press happened and starts showMenu(), which fills a QMenu with
 * MenuEntryWidget rows and suspends until that menu hides. The rows and their submenus share one
 * MenuOutcome: choose() writes the value there and closes the root menu, and the resumed coroutine
 * passes the value to onItemSelected_. A menu dismissed without a choice reports an empty value.
 */
#include "calendar/app/widgets/popup_menu_region.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/ui_theme.h"

#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace iw::calendar {
namespace {

constexpr int kBox = 32;
constexpr int kDefaultHeight = 32;

// What one open menu answers, shared by its entries.
struct MenuOutcome {
    // Stays empty until choose() runs.
    std::optional<QVariant> value;
    // Guarded because the root menu deletes itself on close, while entries still hold this struct.
    QPointer<QMenu> root;
};

// One entry as the menu shows it; the focused look while the menu's active action is its own.
class MenuEntryWidget final : public QWidget {
public:
    MenuEntryWidget(const MenuPopupItem& item, QMenu* menu, QWidgetAction* action, std::shared_ptr<MenuOutcome> outcome)
        : item_(item), menu_(menu), action_(action), outcome_(std::move(outcome)) {
        // Without constraints the size is 0 x 32; a width of 0 skips the fixed width, so the entry
        // can grow with its menu from the 120 minimum.
        const QSize size = item.constraints.value_or(QSize(0, kDefaultHeight));
        if (size.width() > 0) setFixedWidth(size.width());
        setFixedHeight(size.height());
        setMinimumWidth(std::max(size.width(), 120));
        setMouseTracking(true);
        // The active action can move to another entry without an event reaching this one, so each
        // hover change repaints it and drops a stale highlight.
        connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::UiTheme& theme = ui::uiTheme();
        const bool focused = menu_->activeAction() == action_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor background = theme.surface;
        if (focused) background = QColor(theme.primary.red(), theme.primary.green(), theme.primary.blue(), 20);
        painter.setPen(Qt::NoPen);
        // The focus tint is translucent (alpha 20 of 255), so the plain surface goes down first
        // for it to blend with.
        painter.setBrush(theme.surface);
        painter.drawRect(rect());
        painter.setBrush(background);
        painter.drawRoundedRect(rect(), 4, 4);
        // Centres a 32 pixel box, with the 20 pixel icon 6 pixels inside it: an entry 40 high
        // gives top = 4 and the icon at y = 10.
        const int top = (height() - kBox) / 2;
        QIcon(item_.iconPath).paint(&painter, QRect(4, top + 6, 20, 20));
        QColor text = item_.labelColor.value_or(focused ? QColor(Qt::black) : QColor(0, 0, 0, 178));
        painter.setPen(text);
        painter.setFont(ui::bodyFontAt(14));
        // Leaves room for the icon on the left and the submenu arrow on the right: at width 200
        // the label runs from 36 to 160 and the arrow tip sits at 188.
        const QRect label(kBox + 4, 0, width() - 2 * kBox - 12, height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(item_.label, Qt::ElideRight, label.width()));
        if (!item_.submenu.empty()) {
            const QPointF tip(width() - kBox / 2.0 + 4, height() / 2.0);
            painter.setPen(QPen(text, 1.5));
            painter.drawPolyline(QPolygonF{tip + QPointF(-5, -5), tip, tip + QPointF(-5, 5)});
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // An entry with a submenu only opens or closes it and never sets the outcome; onSelected
        // runs for both kinds.
        if (!item_.submenu.empty()) toggleSubmenu();
        else choose();
        if (item_.onSelected) item_.onSelected();
    }

private:
    void choose() {
        // The value goes in before close(), because the hiding of the root menu is what wakes
        // showMenu().
        outcome_->value = item_.value;
        if (outcome_->root) outcome_->root->close();
    }
    void toggleSubmenu() {
        if (submenu_ && submenu_->isVisible()) {
            submenu_->close();
            return;
        }
        // Owned by the menu that holds this entry, so it is deleted along with it.
        submenu_ = new QMenu(menu_);
        for (const MenuPopupItem& entry : item_.submenu) {
            auto* action = new QWidgetAction(submenu_);
            // Handing on the same outcome lets a choice at any depth close the whole menu.
            action->setDefaultWidget(new MenuEntryWidget(entry, submenu_, action, outcome_));
            submenu_->addAction(action);
        }
        submenu_->popup(mapToGlobal(QPoint(width(), 0)));
    }

    MenuPopupItem item_;
    QMenu* menu_;
    QWidgetAction* action_;
    std::shared_ptr<MenuOutcome> outcome_;
    QPointer<QMenu> submenu_;
};

}  // namespace

PopupMenuRegion::PopupMenuRegion(QWidget* child, std::vector<MenuPopupItem> menu, ItemSelected onItemSelected,
                                 std::function<void()> onShowMenu, bool enable, QWidget* parent)
    : QWidget(parent), entries_(std::move(menu)), onItemSelected_(std::move(onItemSelected)), onShowMenu_(std::move(onShowMenu)), enable_(enable) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(child);
    child->installEventFilter(this);
}

PopupMenuRegion::~PopupMenuRegion() {
    // The menu has no parent, so it would not go away with the region by itself.
    if (menu_) menu_->deleteLater();
}

bool PopupMenuRegion::eventFilter(QObject* watched, QEvent* event) {
    // Recorded for every button and not consumed. The menu opens where the press was, even if the
    // pointer moved before the release.
    if (event->type() == QEvent::MouseButtonPress) tapPosition_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && enable_) {
        if (onShowMenu_) onShowMenu_();
        startDetached(showMenu());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> PopupMenuRegion::showMenu() {
    const QPointer<PopupMenuRegion> self(this);
    auto outcome = std::make_shared<MenuOutcome>();
    auto* menu = new QMenu;
    // Being without a parent, the menu frees itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setContentsMargins(8, 8, 8, 8);
    outcome->root = menu;
    for (const MenuPopupItem& entry : entries_) {
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(new MenuEntryWidget(entry, menu, action, outcome));
        menu->addAction(action);
    }
    menu_ = menu;
    menu->popup(tapPosition_);
    co_await qCoro(menu, &QMenu::aboutToHide);
    // The region may have been destroyed while its menu was open; its callbacks are gone with it.
    if (!self) co_return;
    if (onItemSelected_) onItemSelected_(outcome->value);
}

}  // namespace iw::calendar
