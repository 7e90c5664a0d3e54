#pragma once
// The back control at the start of a routed page's title bar: arrow_back.svg in a 40 px square.
// A press does what Esc does on the navigator that shows the page (routing::escapePage).

#include <QToolButton>

namespace iw::ui {

class PageBackButton : public QToolButton {
    Q_OBJECT
public:
    // page: a widget of the routed page, which finds the navigator when pressed.
    explicit PageBackButton(QWidget* page, QWidget* parent = nullptr);
};

}  // namespace iw::ui
