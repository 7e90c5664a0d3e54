/*
 * Fills a page with one bold title at the top.
 */
#include "lib_base/ui/titled_stand_in.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::ui {

void buildTitledStandIn(QWidget* page, const QString& title) {
    // Giving the page to the constructor installs the layout on it. The page owns both the layout
    // and the label.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* label = new QLabel(title, page);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    layout->addStretch(1);
}

}  // namespace iw::ui
