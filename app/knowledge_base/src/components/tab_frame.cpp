/*
 * Lays out a tab page as a fixed-width left panel and a right side that takes the remaining width,
 * with the desktop app bar on top. The caller fills in the rest through the returned layouts.
 */
#include "knowledge_base/components/tab_frame.h"

#include "knowledge_base/components/desktop_app_bar.h"

#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace iw::knowledge_base {

TabFrame buildTabFrame(QWidget* page, const QString& leftName, int leftWidth, TabController* tabController, int tabIndex) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget(page);
    left->setObjectName(leftName);
    left->setFixedWidth(leftWidth);
    left->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background on this panel; a bare rule would also
    // reach its child widgets.
    left->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(leftName, ui::uiTheme().surface.name()));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);

    auto* right = new QWidget(page);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addWidget(buildDesktopAppBar(tabController, tabIndex, right));
    row->addWidget(right, 1);
    // Widgets added to the column land below the app bar.
    return {leftLayout, right, column};
}

}  // namespace iw::knowledge_base
