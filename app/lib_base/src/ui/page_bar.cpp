/*
 * Shows a "current/total" page counter between two arrow buttons. The callbacks come in through
 * the options: the arrows run theirs on a click, and the text runs its own through an event
 * filter, since a QLabel has no clicked signal. setPages only rewrites the text, so the caller
 * keeps the page number and its limits.
 */
#include "lib_base/ui/page_bar.h"

#include <QHBoxLayout>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QToolButton>

namespace iw::ui {
namespace {

// The button comes back without a parent, so the caller has to put it in a layout, which adopts
// it. Its object name is the icon's file name up to the first dot: ":/images/left.svg" gives
// "left". An empty action leaves a button that does nothing.
QToolButton* arrowButton(const QString& icon, std::function<void()> action) {
    auto* button = new QToolButton;
    button->setObjectName(QFileInfo(icon).baseName());
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(32, 32);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

}  // namespace

PageBar::PageBar(Options options, QWidget* parent)
    : QWidget(parent), label_(new QLabel), onTextTap_(std::move(options.onTextTap)) {
    setObjectName(QStringLiteral("pageBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#pageBar { background: white; border: 1px solid #C5C5C5; border-radius: 7px; }"));
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_->setObjectName(QStringLiteral("pageBarText"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("color: #868686; font-size: 16px; border: none;"));
    // The filter is installed only with a callback present, so the label's events never lead
    // eventFilter to an empty onTextTap_.
    if (onTextTap_) {
        label_->setCursor(Qt::PointingHandCursor);
        label_->installEventFilter(this);
    }
    row->addWidget(arrowButton(options.previousIcon, std::move(options.onPrevious)));
    row->addWidget(label_);
    row->addWidget(arrowButton(options.nextIcon, std::move(options.onNext)));
}

void PageBar::setPages(int current, int total) {
    label_->setText(QStringLiteral("%1/%2").arg(current).arg(total));
    // A longer text, say "10/120" after "9/120", needs a wider bar; the height stays at 32.
    adjustSize();
}

bool PageBar::eventFilter(QObject* watched, QEvent* event) {
    // The release has to fall inside the label, so dragging off it before letting go cancels the
    // tap.
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && label_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        onTextTap_();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace iw::ui
