/*
 * Builds the title bar and stacks it over the body, then decides at each show whether the back
 * control appears. The constructor fixes the layout, with the back control hidden. showEvent asks
 * the navigator and shows or hides the control and its balancing spacer together, so a centred
 * title does not shift.
 */
#include "assistant/ui/base_page_widget.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/page_back_button.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant {

BasePageWidget::BasePageWidget(const QString& title, QWidget* body, TitleAlignment alignment, const QList<QWidget*>& actions,
                               QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)), body_(body), back_(new ui::PageBackButton(this)) {
    // The Window colour is painted only with automatic filling switched on.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::uiTheme().pageBackground);
    setPalette(colours);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(kTitleBarHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 8, 0);
    back_->hide();  // until a navigator that can go back shows the page
    barLayout->addWidget(back_);
    QFont titleFont = ui::uiTheme().bodyMedium;
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    if (alignment == TitleAlignment::centre) {
        // Equal room on both sides keeps the title at the bar's centre whatever the actions take.
        title_->setAlignment(Qt::AlignCenter);
        // Two actions reserve 80 pixels at the left.
        barLayout->addSpacing(actions.isEmpty() ? 0 : 40 * static_cast<int>(actions.size()));
        barLayout->addWidget(title_, 1);
    } else {
        barLayout->addWidget(title_, 1);
    }
    for (QWidget* action : actions) barLayout->addWidget(action);
    if (alignment == TitleAlignment::centre) {
        backBalance_ = new QWidget;
        // Copies the size the control has now; a later change of it is not followed.
        backBalance_->setFixedSize(back_->size());
        backBalance_->hide();
        barLayout->addWidget(backBalance_);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    // A null body leaves just the bar.
    if (body_) layout->addWidget(body_, 1);
}

void BasePageWidget::showEvent(QShowEvent* event) {
    const bool canGoBack = routing::canGoBackFrom(this);
    back_->setVisible(canGoBack);
    // Null for a title aligned at the start.
    if (backBalance_) backBalance_->setVisible(canGoBack);
    QWidget::showEvent(event);
}

}  // namespace iw::assistant
