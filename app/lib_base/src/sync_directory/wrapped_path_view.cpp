#include "wrapped_path_view.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace iw::detail {

WrappedPathView::WrappedPathView(const QString& path, QWidget* action, QWidget* parent)
    : QWidget(parent), action_(action), layout_(path) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    if (action_) action_->setParent(this);
}

WrappedPathView::Placement WrappedPathView::place(int width) const {
    layout_.setFont(font());
    layout_.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout_.endLayout();

    Placement placement{int(std::ceil(top)), {}};
    if (!action_) return placement;
    const QSize actionSize = action_->sizeHint();
    const QTextLine last = layout_.lineAt(layout_.lineCount() - 1);
    const int textEnd = int(std::ceil(last.naturalTextWidth()));
    if (textEnd + kActionGap + actionSize.width() <= width) {
        // Centred on the line; an action taller than a line pushes the text's bottom down.
        const int top = std::max(0, int(last.y()) + (int(last.height()) - actionSize.height()) / 2);
        placement.action = QPoint(textEnd + kActionGap, top);
        placement.height = std::max(placement.height, top + actionSize.height());
    } else {
        placement.action = QPoint(0, placement.height);
        placement.height += actionSize.height();
    }
    return placement;
}

int WrappedPathView::heightForWidth(int width) const { return place(width).height; }

QSize WrappedPathView::sizeHint() const {
    const int natural = fontMetrics().horizontalAdvance(layout_.text()) +
                        (action_ ? kActionGap + action_->sizeHint().width() : 0);
    return QSize(natural, heightForWidth(natural));
}

QSize WrappedPathView::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void WrappedPathView::resizeEvent(QResizeEvent*) {
    const Placement placement = place(width());
    if (action_) action_->setGeometry(QRect(placement.action, action_->sizeHint()));
}

void WrappedPathView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

void WrappedPathView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    place(width());
    layout_.draw(&painter, QPointF(0, 0));
}

}  // namespace iw::detail
