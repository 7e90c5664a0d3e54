#include "lib_base/ui/catalog_panel.h"

#include "lib_base/ui/tab_indicator.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace iw::ui {
namespace {

constexpr int iconSize = 24;
constexpr int barrierAlpha = 138;  // 54 % of 255

}  // namespace

CatalogTabBar::CatalogTabBar(QStringList icons, QWidget* parent) : QWidget(parent), icons_(std::move(icons)) {
    setObjectName(QStringLiteral("CatalogTabBar"));
    setFixedHeight(cell);
    setCursor(Qt::PointingHandCursor);
}

void CatalogTabBar::setCurrentIndex(int index) {
    if (index == current_ || index < 0 || index >= count()) return;
    current_ = index;
    update();
    emit currentChanged(index);
}

void CatalogTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i) {
        QSvgRenderer icon(icons_[i]);
        const QRect box = cellRect(i);
        icon.render(&painter, QRectF(box.center().x() + 1 - iconSize / 2.0, box.center().y() + 1 - iconSize / 2.0, iconSize, iconSize));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE0, 0xE0));
    const QRect selected = cellRect(current_);
    TabIndicator::catalog().createBoxPainter({})->paint(painter, selected.topLeft(), {QSizeF(selected.size()), layoutDirection()});
}

void CatalogTabBar::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < count(); ++i)
        if (cellRect(i).contains(event->position().toPoint())) setCurrentIndex(i);
}

CatalogPanel::CatalogPanel(QStringList icons, QWidget* parent)
    : QWidget(parent), tabBar_(new CatalogTabBar(std::move(icons), this)), tabs_(new QStackedWidget(this)) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(-2, 0);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar_);
    layout->addWidget(tabs_, 1);
    connect(tabBar_, &CatalogTabBar::currentChanged, tabs_, &QStackedWidget::setCurrentIndex);
}

void CatalogPanel::addTab(QWidget* tab) { tabs_->addWidget(tab); }

void CatalogPanel::selectTab(int index) { tabBar_->setCurrentIndex(index); }

int CatalogPanel::currentTab() const { return tabs_->currentIndex(); }

void CatalogPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

CatalogOverlay::CatalogOverlay(QWidget* window, int panelWidth, const std::function<QWidget*(QWidget* overlay)>& makePanel)
    : QWidget(window), panelWidth_(panelWidth) {
    setObjectName(QStringLiteral("CatalogDialog"));
    setAccessibleName(QStringLiteral("Catalog dialog"));
    setFocusPolicy(Qt::StrongFocus);
    previousFocus_ = window->focusWidget();
    panel_ = makePanel(this);
    window->installEventFilter(this);
    setGeometry(window->rect());
    panel_->setGeometry(panelRect());
    raise();
    show();
    setFocus();
    right2LeftTransition(panel_, panelRect())->start(QAbstractAnimation::DeleteWhenStopped);
}

CatalogOverlay::~CatalogOverlay() {
    if (!std::exchange(closed_, true)) emit closed();
}

CatalogOverlay* CatalogOverlay::of(QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* overlay = qobject_cast<CatalogOverlay*>(at)) return overlay;
    return nullptr;
}

void CatalogOverlay::closeWith(std::optional<int> result) {
    if (closed_) return;
    closed_ = true;
    *result_ = result;
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    if (previousFocus_) previousFocus_->setFocus();
    emit closed();
    // Out of the window at once, so the window holds no closed catalogue until it is deleted.
    hide();
    setParent(nullptr);
    deleteLater();
}

QRect CatalogOverlay::panelRect() const {
    const int width = std::min(panelWidth_, this->width());
    return QRect(this->width() - width, barHeight, width, std::max(0, height() - barHeight));
}

void CatalogOverlay::place() {
    if (!parentWidget()) return;
    setGeometry(parentWidget()->rect());
    panel_->setGeometry(panelRect());
}

void CatalogOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, barrierAlpha));
}

void CatalogOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint())) closeWith(std::nullopt);
}

void CatalogOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) closeWith(std::nullopt);
    else QWidget::keyPressEvent(event);
}

bool CatalogOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

QPropertyAnimation* right2LeftTransition(QWidget* panel, QRect target) {
    auto* animation = new QPropertyAnimation(panel, "pos", panel);
    animation->setDuration(CatalogOverlay::slideMs);
    animation->setStartValue(target.topLeft() + QPoint(target.width(), 0));
    animation->setEndValue(target.topLeft());
    QEasingCurve standard(QEasingCurve::BezierSpline);
    standard.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    animation->setEasingCurve(standard);
    return animation;
}

QCoro::Task<std::optional<int>> catalogClosed(CatalogOverlay* overlay) {
    const std::shared_ptr<std::optional<int>> result = overlay->result();
    if (!overlay->isClosed()) co_await qCoro(overlay, &CatalogOverlay::closed);
    const std::optional<int> value = *result;
    co_return value;
}

}  // namespace iw::ui
