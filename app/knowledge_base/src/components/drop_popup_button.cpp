/*
 * A button made of a caller's label and an arrow icon, which opens a popup menu below itself when
 * clicked. The items are built at each click, and the button itself paints only the hover
 * background.
 */
#include "knowledge_base/components/drop_popup_button.h"

#include "knowledge_base/components/adaptable_button.h"
#include "knowledge_base/components/knowledge_assets.h"

#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace iw::knowledge_base {

DropPopupButton::DropPopupButton(QLabel* label, const QString& icon, std::function<QList<ui::PopupMenuProItem>()> items,
                                 QWidget* parent)
    : QAbstractButton(parent), label_(label) {
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(4);
    // Label and arrow let mouse events through, so that a press on either reaches the button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    auto* arrow = new QLabel(this);
    arrow->setPixmap(QIcon(knowledgeAsset(icon)).pixmap(20, 20));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(arrow);
    connect(this, &QAbstractButton::clicked, this,
            [this, items = std::move(items)] { showMenuBelow(this, items(), kMenuMinWidth, ui::uiTheme().surface); });
}

// The layout's hint covers the label, the arrow, the spacing and the margins.
QSize DropPopupButton::sizeHint() const { return layout()->sizeHint(); }

void DropPopupButton::paintEvent(QPaintEvent* /*event*/) {
    // Label and arrow are child widgets and paint themselves over this, so nothing is left to draw
    // without the mouse.
    if (!underMouse()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 20));
    painter.drawRoundedRect(rect(), 4, 4);
}

}  // namespace iw::knowledge_base
