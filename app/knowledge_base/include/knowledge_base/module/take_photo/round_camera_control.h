#pragma once
// RoundCameraControl: one of the live view's side controls: a round 48 x 48 icon button on a
// frosted panel, with its label below. UI thread only.

#include <QWidget>

class QLabel;
class QToolButton;

namespace iw::knowledge_base {

class FrostedBackground;

class RoundCameraControl final : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 48;

    RoundCameraControl(const QString& buttonName, QWidget* parent);

    QToolButton* button() const { return button_; }
    QLabel* label() const { return label_; }
    FrostedBackground* panel() const { return panel_; }
    void setContent(const QString& icon, const QString& text);

private:
    QToolButton* button_;
    QLabel* label_;
    FrostedBackground* panel_;
};

}  // namespace iw::knowledge_base
