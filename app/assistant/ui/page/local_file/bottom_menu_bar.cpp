#include "assistant/ui/page/local_file/bottom_menu_bar.h"

#include <QHBoxLayout>

namespace iw::assistant {

QToolButton* bottomMenuButton(const QIcon& icon, const QString& label) {
    auto* button = new QToolButton();
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setText(label);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; padding: 6px 12px; }"));
    return button;
}

BottomMenuBar::BottomMenuBar(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent), items_(children) {
    setObjectName(QStringLiteral("bottomMenuBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#bottomMenuBar { background: rgb(26, 31, 48); }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    // Equal room around each button: a stretch before, between and after them, halved at the ends.
    row->addStretch(1);
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i > 0) row->addStretch(2);
        row->addWidget(children[i]);
    }
    row->addStretch(1);
}

}  // namespace iw::assistant
