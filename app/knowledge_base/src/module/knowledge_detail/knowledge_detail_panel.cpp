/*
 * Shows a detail page in a strip along the right edge of a widget that dims everything else behind
 * it. Resizing keeps the strip at that edge at full height, and the first show slides it in from
 * outside. A click on the dimmed area closes the route, but only after the hosted page has agreed.
 * The route at the end is not opaque, so the dimming has something to lie over.
 */
#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"

#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace iw::knowledge_base {

KnowledgeDetailPanel::KnowledgeDetailPanel(QWidget* detailPage, QWidget* parent)
    : QWidget(parent), panel_(new QWidget(this)), detailPage_(detailPage) {
    setObjectName(QStringLiteral("knowledgeDetailPanel"));
    panel_->setObjectName(QStringLiteral("knowledgeDetailContent"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background to the strip itself; a bare rule would be inherited by
    // the widgets of the page inside it.
    panel_->setStyleSheet(QStringLiteral("QWidget#knowledgeDetailContent { background: %1; }").arg(ui::uiTheme().pageBackground.name()));
    auto* shadow = new QGraphicsDropShadowEffect(panel_);
    shadow->setColor(QColor(0, 0, 0, 26));
    shadow->setOffset(-2, 0);
    shadow->setBlurRadius(10);
    panel_->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout reparents the page to the strip, so the page is destroyed together with the
    // panel.
    if (detailPage) layout->addWidget(detailPage);
}

void KnowledgeDetailPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

bool KnowledgeDetailPanel::allowPop() {
    // A null page, or one that does not implement PopGuard, gives a null guard, and closing is
    // then allowed.
    auto* guard = dynamic_cast<routing::PopGuard*>(detailPage_.data());
    return !guard || guard->allowPop();
}

void KnowledgeDetailPanel::mousePressEvent(QMouseEvent* event) {
    // The position is tested first, so a click inside the strip never asks the guard.
    if (!panel_->geometry().contains(event->position().toPoint()) && allowPop()) routing::closePage(this);
}

void KnowledgeDetailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panel_->setGeometry(width() - kPanelWidth, 0, kPanelWidth, height());
}

void KnowledgeDetailPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again after each hide, so the flag keeps the slide to the first one.
    if (slid_) return;
    slid_ = true;
    auto* slide = new QPropertyAnimation(panel_, "pos", panel_);
    slide->setDuration(kTransitionMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(QPoint(width(), 0));
    slide->setEndValue(QPoint(width() - kPanelWidth, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

routing::RouteEntry knowledgeDetailDialogRoute() {
    return routing::RouteEntry{
        .name = QStringLiteral("/detailDialog"),
        .page = [](const routing::RouteSettings& settings) -> QWidget* {
            return new KnowledgeDetailPanel(new KnowledgeDetailPage(false, settings.integerParameter(QStringLiteral("initId")),
                                                                    settings.parameter(QStringLiteral("uniqueId"))));
        },
        .opaque = false,
        .transition = routing::RouteTransition::dialog,
        // The entry's edits live in the page until they are saved.
        .rebuiltOnLanguageChange = false,
    };
}

}  // namespace iw::knowledge_base
