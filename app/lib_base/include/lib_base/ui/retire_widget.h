#pragma once
// Takes a widget away at once (hidden, out of its parent's children, so lookups no longer find
// it) and deletes it after the running event: a rebuilt row may be the widget whose click is
// still under way.

#include <QWidget>

namespace iw::ui {

inline void retireWidget(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace iw::ui
