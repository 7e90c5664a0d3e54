/*
 * Stacks a clickable header over a body that slides open and shut. A left click on the header, or
 * expand() on the controller, leads to toggle(), which flips the flag held by the controller and
 * starts the animation. Every animation value lands in progress_, from 0 (shut) to 1 (open), and
 * applyProgress() and paintEvent() derive height, title colour and divider lines from it. Because
 * the flag lives in the shared controller, a tile built later on the same controller starts in the
 * state the earlier one left.
 */
#include "calendar/app/widgets/expand_tile.h"

#include "lib_base/ui/ui_theme.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace iw::calendar {
namespace {

const QColor dividerColor = QColor::fromRgba(0x1F000000);
const QColor collapsedText = QColor::fromRgba(0xDD000000);

// Blends each channel linearly, alpha included: t = 0 gives from, t = 1 gives to.
QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace

void ExpandTileController::expand() {
    // Needed because toggle() flips the state: without this check a second expand() would collapse
    // the tile.
    if (isExpanded_) return;
    // toggle() sets the flag itself. With no tile attached only the flag is stored, and the next
    // tile reads it in its constructor.
    if (tile_) tile_->toggle();
    else isExpanded_ = true;
}

ExpandTile::ExpandTile(QWidget* title, QWidget* trailing, std::vector<QWidget*> children, std::shared_ptr<ExpandTileController> controller,
                       ExpansionChanged onExpansionChanged, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      onExpansionChanged_(std::move(onExpansionChanged)),
      header_(new QWidget(this)),
      title_(title),
      body_(new QWidget(this)),
      animation_(new QVariantAnimation(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kDividerWidth, 0, kDividerWidth);  // room for the divider lines
    column->setSpacing(0);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(title, 1);
    if (trailing) headerRow->addWidget(trailing);
    header_->installEventFilter(this);
    header_->setCursor(Qt::PointingHandCursor);
    auto* items = new QVBoxLayout(body_);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    for (QWidget* child : children) items->addWidget(child);
    column->addWidget(header_);
    column->addWidget(body_);

    animation_->setDuration(kDurationMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        applyProgress();
    });
    connect(animation_, &QAbstractAnimation::finished, this, [this] { applyProgress(); });
    // An expanded controller shows its body open at once, with no animation and no call to
    // onExpansionChanged_.
    progress_ = controller_->isExpanded() ? 1.0 : 0.0;
    controller_->tile_ = this;
    applyProgress();
}

ExpandTile::~ExpandTile() {
    // A newer tile on the same controller may have taken this place already; clearing it then
    // would cut that one off.
    if (controller_->tile_ == this) controller_->tile_ = nullptr;
}

// The flag turns false as soon as a collapse starts, so progress_ must also have reached 0 before
// the body may hide.
bool ExpandTile::isClosed() const { return !controller_->isExpanded() && progress_ <= 0.0; }

void ExpandTile::toggle() {
    controller_->isExpanded_ = !controller_->isExpanded_;
    const bool expanded = controller_->isExpanded_;
    animation_->stop();
    // Starting from the present progress avoids a jump when the direction changes midway: a tile
    // caught at 0.4 while opening runs from 0.4 back to 0.
    animation_->setStartValue(progress_);
    animation_->setEndValue(expanded ? 1.0 : 0.0);
    animation_->start();
    applyProgress();
    if (onExpansionChanged_) onExpansionChanged_(expanded);
    setAccessibleDescription(expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void ExpandTile::applyProgress() {
    // The body's height follows the ease-in of the progress; the body goes out of the layout
    // only once the collapse has run.
    const double heightFactor = QEasingCurve(QEasingCurve::InCubic).valueForProgress(progress_);
    body_->setVisible(!isClosed());
    // At full progress the cap is lifted so the body can grow with its content. Midway, a body
    // with a height hint of 200 at progress 0.5 gets 0.125 * 200 = 25 pixels.
    body_->setMaximumHeight(progress_ >= 1.0 ? QWIDGETSIZE_MAX : static_cast<int>(body_->sizeHint().height() * heightFactor));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, mix(collapsedText, ui::uiTheme().primary, QEasingCurve(QEasingCurve::InCubic).valueForProgress(progress_)));
    title_->setPalette(palette);
    update();
}

void ExpandTile::paintEvent(QPaintEvent*) {
    // The ease-out brings the lines in early: at progress 0.5 they already have 0.875 of their
    // final strength.
    const double border = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress_);
    QPainter painter(this);
    painter.setPen(mix(QColor(0, 0, 0, 0), dividerColor, border));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

bool ExpandTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && event->type() == QEvent::MouseButtonRelease) {
        auto* release = static_cast<QMouseEvent*>(event);
        // The header still gets the release when a press is dragged off it, so the position check
        // lets the user back out of a click.
        if (release->button() == Qt::LeftButton && header_->rect().contains(release->position().toPoint())) {
            toggle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace iw::calendar
