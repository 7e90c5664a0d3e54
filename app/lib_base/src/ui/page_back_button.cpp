/*
 * A flat arrow button that leaves the page it was given: a click hands that page to
 * routing::escapePage.
 */
#include "lib_base/ui/page_back_button.h"

#include "lib_base/routing/page_navigation.h"

#include <QIcon>
#include <QPointer>

namespace iw::ui {

PageBackButton::PageBackButton(QWidget* page, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("backButton"));
    setIcon(QIcon(QStringLiteral(":/lib_base/assets/images/arrow_back.svg")));
    setIconSize(QSize(20, 20));
    setFixedSize(40, 40);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The page is held through a QPointer because it may be destroyed before the button; a click
    // after that does nothing.
    connect(this, &QToolButton::clicked, this, [page = QPointer<QWidget>(page)] {
        if (page) routing::escapePage(page);
    });
}

}  // namespace iw::ui
