/*
 * Draws the logo from its SVG at the screen's pixel density and lays it out in one row, followed
 * by the private-cloud mark when asked. The stretches at both ends centre whatever stands between
 * them.
 */
#include "assistant/ui/logo_widget.h"

#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace iw::assistant {
namespace {

// At a ratio of 2 the pixmap has 96 × 96 pixels, and the ratio set after drawing makes it show as
// 48 × 48, sharp instead of scaled up.
QPixmap logoPixmap(qreal ratio) {
    QPixmap pixmap(QSize(48, 48) * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(kLogoFile).render(&painter);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

LogoWidget::LogoWidget(bool isPrivateCloud, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto* logo = new QLabel();
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(48, 48);
    // The density is read once, at construction.
    logo->setPixmap(logoPixmap(devicePixelRatioF()));
    row->addWidget(logo);
    if (isPrivateCloud) {
        row->addSpacing(16);
        auto* bar = new QWidget();
        bar->setObjectName(QStringLiteral("privateCloudBar"));
        bar->setFixedSize(2, 36);
        bar->setStyleSheet(QStringLiteral("background: %1;").arg(ui::uiTheme().primary.name()));
        row->addWidget(bar);
        row->addSpacing(14);
        auto* label = new QLabel(QStringLiteral("Private Cloud"));
        label->setObjectName(QStringLiteral("privateCloudLabel"));
        QFont font = ui::uiTheme().bodyMedium;
        font.setPixelSize(20);
        label->setFont(font);
        row->addWidget(label);
    }
    row->addStretch(1);
}

}  // namespace iw::assistant
