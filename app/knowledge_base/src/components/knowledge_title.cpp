/*
 * A clickable one-line title that shortens its text in the middle to fit its width. The full text
 * is kept apart, so a wider label can show more again.
 */
#include "knowledge_base/components/knowledge_title.h"

#include "lib_base/ui/ui_theme.h"

#include <QMouseEvent>

namespace iw::knowledge_base {

KnowledgeTitle::KnowledgeTitle(const QString& text, std::function<void()> onTap, QWidget* parent)
    : QLabel(parent), fullText_(text), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("knowledgeTitle"));
    setFont(ui::bodyFontAt(20));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    elide();
}

// No minimum width, so a layout can shrink the title below its current text.
QSize KnowledgeTitle::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void KnowledgeTitle::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void KnowledgeTitle::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void KnowledgeTitle::elide() { setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(width(), 1))); }

}  // namespace iw::knowledge_base
