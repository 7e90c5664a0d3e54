#include "plugin_note/activity/dialogs/dialog_utils.h"

#include "plugin_note/activity/dialogs/windows_catalog_dialog.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <qcoro/qcorosignal.h>

namespace iw::plugin_note {
namespace {

constexpr int barrierAlpha = 138;  // 54 % of 255

}  // namespace

CatalogDialog::CatalogDialog(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("CatalogDialog"));
    setAccessibleName(QStringLiteral("Catalog dialog"));
    setFocusPolicy(Qt::StrongFocus);
    previousFocus_ = window->focusWidget();
    panel_ = new WindowsCatalogDialog(this);
    window->installEventFilter(this);
    setGeometry(window->rect());
    panel_->setGeometry(panelRect());
    raise();
    show();
    setFocus();
    dialog_utils::right2LeftTransition(panel_, panelRect())->start(QAbstractAnimation::DeleteWhenStopped);
}

CatalogDialog::~CatalogDialog() {
    if (!std::exchange(closed_, true)) emit closed();
}

CatalogDialog* CatalogDialog::of(QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* dialog = qobject_cast<CatalogDialog*>(at)) return dialog;
    return nullptr;
}

void CatalogDialog::closeWith(std::optional<int> page) {
    if (closed_) return;
    closed_ = true;
    *result_ = page;
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    if (previousFocus_) previousFocus_->setFocus();
    emit closed();
    // Out of the window at once, so the window holds no closed catalog until it is deleted.
    hide();
    setParent(nullptr);
    deleteLater();
}

QRect CatalogDialog::panelRect() const {
    const int panelWidth = std::min(WindowsCatalogDialog::maxWidth, width());
    return QRect(width() - panelWidth, noteBarHeight, panelWidth, std::max(0, height() - noteBarHeight));
}

void CatalogDialog::place() {
    if (!parentWidget()) return;
    setGeometry(parentWidget()->rect());
    panel_->setGeometry(panelRect());
}

void CatalogDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, barrierAlpha));
}

void CatalogDialog::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint())) closeWith(std::nullopt);
}

void CatalogDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) closeWith(std::nullopt);
    else QWidget::keyPressEvent(event);
}

bool CatalogDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

namespace dialog_utils {

QPropertyAnimation* right2LeftTransition(QWidget* panel, QRect target) {
    auto* animation = new QPropertyAnimation(panel, "pos", panel);
    animation->setDuration(CatalogDialog::slideMs);
    animation->setStartValue(target.topLeft() + QPoint(target.width(), 0));
    animation->setEndValue(target.topLeft());
    QEasingCurve standard(QEasingCurve::BezierSpline);
    standard.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    animation->setEasingCurve(standard);
    return animation;
}

QCoro::Task<std::optional<int>> showCatalogDialog(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) co_return std::nullopt;
    auto* dialog = new CatalogDialog(window);
    const std::shared_ptr<std::optional<int>> result = dialog->result();
    co_await qCoro(dialog, &CatalogDialog::closed);
    const std::optional<int> page = *result;
    co_return page;
}

}  // namespace dialog_utils
}  // namespace iw::plugin_note
