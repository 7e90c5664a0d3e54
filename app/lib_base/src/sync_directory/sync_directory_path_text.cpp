/*
 * Draws a path on one line, shortened at the right when it does not fit, and shows the whole path
 * in a tip above it. Entering the widget starts a timer whose timeout shows the tip; leaving or
 * hiding the widget cancels both.
 */
#include "lib_base/sync_directory/sync_directory_path_views.h"

#include "core/clock.h"

#include <QLabel>
#include <QPainter>

namespace iw {

namespace {
constexpr int kTipGap = 4;  // between the tip's bottom and the text's top
}

// The label is a child, so it is deleted with this widget, but Qt::ToolTip makes it a window
// placed in global coordinates.
SyncDirectoryPathText::SyncDirectoryPathText(const QString& path, QWidget* parent)
    : QWidget(parent), path_(path), tip_(new QLabel(path, this, Qt::ToolTip)), tipDelay_(clock().createTimer()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tip_->setForegroundRole(QPalette::ToolTipText);
    tip_->setBackgroundRole(QPalette::ToolTipBase);
    tip_->setAutoFillBackground(true);
    tip_->setMargin(4);
    connect(tipDelay_.get(), &Timer::timeout, this, &SyncDirectoryPathText::showTip);
}

SyncDirectoryPathText::~SyncDirectoryPathText() = default;

QSize SyncDirectoryPathText::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(path_), fontMetrics().height());
}

// The zero width lets a layout make the widget narrower than its text; paintEvent then shortens
// the path.
QSize SyncDirectoryPathText::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void SyncDirectoryPathText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(path_, Qt::ElideRight, width()));
}

void SyncDirectoryPathText::enterEvent(QEnterEvent* event) {
    if (!path_.isEmpty()) tipDelay_->start(kTipDelay);
    QWidget::enterEvent(event);
}

void SyncDirectoryPathText::leaveEvent(QEvent* event) {
    hideTip();
    QWidget::leaveEvent(event);
}

void SyncDirectoryPathText::hideEvent(QHideEvent* event) {
    hideTip();
    QWidget::hideEvent(event);
}

void SyncDirectoryPathText::showTip() {
    tip_->ensurePolished();  // the tip's style sets its font, and so its size
    tip_->adjustSize();
    // Centres the tip over the text. For a widget 200 wide at global (100, 300) and a tip of 300
    // by 20, the tip goes to x = 200 - 150 = 50 and y = 300 - 4 - 20 = 276.
    const QPoint textTop = mapToGlobal(QPoint(width() / 2, 0));
    tip_->move(textTop.x() - tip_->width() / 2, textTop.y() - kTipGap - tip_->height());
    tip_->show();
}

void SyncDirectoryPathText::hideTip() {
    // Without this, a pointer that leaves before the delay is over would still bring up the tip.
    tipDelay_->stop();
    tip_->hide();
}

}  // namespace iw
