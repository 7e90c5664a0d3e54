/*
 * Stacks a round icon button on a frosted panel above a small text label. The icon and the text
 * are set apart from construction, so the owner can change them as its state changes.
 */
#include "knowledge_base/module/take_photo/round_camera_control.h"

#include "knowledge_base/components/frosted_background.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::knowledge_base {

RoundCameraControl::RoundCameraControl(const QString& buttonName, QWidget* parent)
    : QWidget(parent), button_(new QToolButton), label_(new QLabel(this)) {
    button_->setObjectName(buttonName);
    button_->setIconSize(QSize(24, 24));
    button_->setCursor(Qt::PointingHandCursor);
    // A light veil, so the circle shows over a dark preview and over the black page alike.
    button_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255, 255, 255, 46); border: none; }"));
    // The style sheet sets no radius, so the round outline is left to the panel, which takes the
    // same diameter.
    button_->setFixedSize(diameter, diameter);
    panel_ = new FrostedBackground(FrostedBackground::roundRadius, button_, this);
    panel_->setFixedSize(diameter, diameter);
    label_->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 12px; }"));
    label_->setAlignment(Qt::AlignHCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(panel_, 0, Qt::AlignHCenter);
    column->addWidget(label_, 0, Qt::AlignHCenter);
}

// Replaces icon and text in one call, so a control with two states never shows the icon of one
// with the words of the other.
void RoundCameraControl::setContent(const QString& icon, const QString& text) {
    button_->setIcon(QIcon(icon));
    label_->setText(text);
}

}  // namespace iw::knowledge_base
