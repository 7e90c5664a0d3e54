#pragma once
// The frame both knowledge tabs share: at the left a column of the given width on the theme's
// surface colour, at the right a column (8 px margins) that starts with the tab's app bar.

#include <QString>

class QVBoxLayout;
class QWidget;

namespace iw::knowledge_base {

class TabController;

struct TabFrame {
    QVBoxLayout* left;   // the side column's layout, without margins
    QWidget* right;      // the parent of what the right column holds
    QVBoxLayout* rightColumn;
};

// Lays the frame out in the page; leftName names the side column.
TabFrame buildTabFrame(QWidget* page, const QString& leftName, int leftWidth, TabController* tabController, int tabIndex);

}  // namespace iw::knowledge_base
