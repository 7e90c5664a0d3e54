#pragma once
// The body of a home tab whose screen is not built yet: its title, bold at 20 px, at the top
// of an otherwise empty page with 24 px margins.

#include <QString>
#include <QWidget>

namespace iw::ui {

void buildTitledStandIn(QWidget* page, const QString& title);

}  // namespace iw::ui
