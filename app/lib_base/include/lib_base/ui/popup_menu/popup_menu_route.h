#pragma once
// The open popup menu: a route over the whole of its overlay (the window of the widget that
// opened it). The barrier is transparent; a click on it or Esc closes the menu without a value,
// as does choosing an entry (before the entry's action runs). The card is white with corners of
// radius 4 and a shadow of its elevation; it is as wide as its widest entry and as high as its
// entries plus 8 above and below, placed by popupMenuPlacement (again whenever the overlay
// changes size), and its list scrolls when it does not fit. Tab and the arrow keys cycle
// through the entries. With the toolkit's UI effects on, the menu opens and closes with the
// motion of popup_menu_animation.h; otherwise it is at once whole, and gone once closed.

#include "lib_base/ui/popup_menu/popup_menu_item.h"
#include "lib_base/ui/popup_menu/popup_menu_layout.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;

namespace iw::ui {

struct PopupMenuRouteOptions {
    PopupMenuAnchor position;  // relative to the overlay
    std::optional<int> elevation{};  // none: 3
    QColor color = Qt::white;
};

class PopupMenuRoute : public QWidget {
    Q_OBJECT
public:
    PopupMenuRoute(QWidget* overlay, QList<PopupMenuProItem> items, PopupMenuRouteOptions options);

    // Shows the route on top of its overlay.
    void open();
    // Ends the route (once); closed tells of it at once, the card goes after its closing motion.
    void close();
    bool isOpen() const { return open_; }
    // Moves the focus to the next (previous) choosable entry, round the list.
    void moveFocus(bool next);

    QWidget* card() const { return card_; }
    const QList<PopupMenuProItemState*>& entries() const { return entries_; }
    bool scrolls() const { return scrolls_; }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void relayout();
    void showValue(double value);
    QList<QRect> overlayScreens() const;

    QPointer<QWidget> overlay_;
    PopupMenuRouteOptions options_;
    QWidget* card_;
    QScrollArea* scroll_;
    QList<PopupMenuProItemState*> entries_;
    QPointer<QWidget> focusBefore_;
    QVariantAnimation* motion_ = nullptr;
    double value_ = 1;
    bool open_ = false;
    bool scrolls_ = false;
};

// Opens a menu of the entries over the context's window at the position (relative to that
// window) and completes when the menu closes; the entries give no value.
QCoro::Task<> showMenu(QWidget* context, QList<PopupMenuProItem> items, PopupMenuRouteOptions options);

}  // namespace iw::ui
