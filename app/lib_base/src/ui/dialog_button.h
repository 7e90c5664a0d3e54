#pragma once
// A push button whose label stays on one line, cut with an ellipsis when it is too long.

#include <QPushButton>

namespace iw::ui {

class DialogButton : public QPushButton {
    Q_OBJECT
public:
    DialogButton(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override { return QSize(0, height()); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace iw::ui
