/*
 * Builds the knowledge screen's top bar: a rounded pill with two tab buttons on the left and a
 * search button on the right. The selected index is fixed when the bar is built, and the highlight
 * follows that value alone. A click on a tab therefore leaves the bar's look as it was and only
 * tells the tab controller to move; showing another selection takes a bar built with the new
 * index.
 */
#include "knowledge_base/components/desktop_app_bar.h"

#include "knowledge_base/components/adaptable_button.h"
#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/components/tab_controller.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace iw::knowledge_base {
namespace {

// The pill's tab buttons, each an icon before its label; the selected one on the secondary
// colour with on-primary text, the other one plain in the primary colour.
QToolButton* tabButton(const QString& icon, const QString& labelKey, bool selected, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(knowledgeAsset(icon)));
    button->setIconSize(QSize(20, 20));
    button->setText(iw::tr(labelKey));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    // Checkable only so that the style sheet's :checked rule can draw the selected look.
    button->setCheckable(true);
    button->setChecked(selected);
    const ui::UiTheme& theme = ui::uiTheme();
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px 14px; color: %1; background: transparent; }"
                                         "QToolButton:checked { background: %2; color: %3; }")
                              .arg(theme.primary.name(), theme.secondary.name(), theme.onPrimary.name()));
    return button;
}

}  // namespace

QWidget* buildDesktopAppBar(TabController* tabController, int selectedIndex, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("knowledgeAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 24, 4);
    row->setSpacing(0);
    auto* pill = new QWidget(bar);
    pill->setObjectName(QStringLiteral("knowledgeTabPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps this background off the buttons inside the pill.
    pill->setStyleSheet(QStringLiteral("QWidget#knowledgeTabPill { background: %1; border-radius: 18px; }").arg(ui::uiTheme().surface.name()));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(2, 2, 2, 2);
    pillRow->setSpacing(0);
    QToolButton* category = tabButton(QStringLiteral("assets/ic_category.svg"), QStringLiteral("digest_tabs_category"), selectedIndex == 0, pill);
    QToolButton* source = tabButton(QStringLiteral("assets/ic_source.svg"), QStringLiteral("digest_tabs_source"), selectedIndex == 1, pill);
    category->setObjectName(QStringLiteral("categoryTabButton"));
    source->setObjectName(QStringLiteral("sourceTabButton"));
    // The buttons only switch: each shows its own tab's state, not a toggle.
    QObject::connect(category, &QToolButton::clicked, bar, [tabController, category, selectedIndex] {
        category->setChecked(selectedIndex == 0);
        tabController->animateTo(0);
    });
    QObject::connect(source, &QToolButton::clicked, bar, [tabController, source, selectedIndex] {
        source->setChecked(selectedIndex == 1);
        tabController->animateTo(1);
    });
    pillRow->addWidget(category);
    pillRow->addWidget(source);
    row->addWidget(pill);
    // The stretch takes the free width and pushes the search button to the right edge.
    row->addStretch(1);
    // The "assets/images/" prefix makes knowledgeAsset take this icon from the file browser's
    // resources, unlike the two tab icons.
    auto* search = new AdaptableButton({.onPressed = [] { routing::pushRoute(0, QStringLiteral("/knowledge_base/search")); },
                                        .label = iw::tr(QStringLiteral("assistant_file_manager_search")),
                                        .icon = QStringLiteral("assets/images/ic_search.svg")},
                                       bar);
    search->setObjectName(QStringLiteral("knowledgeSearchButton"));
    row->addWidget(search);
    return bar;
}

}  // namespace iw::knowledge_base
