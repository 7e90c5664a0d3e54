#pragma once
// A left click at the centre of a widget, sent as the press and release a user's click makes.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace iw::plugin_note {

inline void click(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace iw::plugin_note
