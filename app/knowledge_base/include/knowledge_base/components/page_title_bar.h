#pragma once
// The bar at the top of a full knowledge page: the back arrow, which closes the route that shows
// the page, and the title centred over the page.

#include <QString>
#include <QWidget>

namespace iw::knowledge_base {

inline constexpr int kPageTitleBarHeight = 56;

QWidget* pageTitleBar(QWidget* page, const QString& title);

}  // namespace iw::knowledge_base
