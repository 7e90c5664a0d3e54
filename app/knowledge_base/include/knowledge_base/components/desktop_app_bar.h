#pragma once
// The tab bar of the knowledge home: the pill of the two tab buttons (the selected one on the
// secondary colour), then, at the far end, the search button.

#include <QWidget>

namespace iw::knowledge_base {

class TabController;

// selectedIndex: the tab that shows this bar.
QWidget* buildDesktopAppBar(TabController* tabController, int selectedIndex, QWidget* parent = nullptr);

}  // namespace iw::knowledge_base
