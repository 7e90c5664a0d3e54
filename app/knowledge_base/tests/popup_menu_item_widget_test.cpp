// The knowledge base's menu entry look: a colour tints the icon and the label, none leaves both
// their own; the icon keeps its proportions at 24 wide.

#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

QColor centreOf(const QLabel* icon) {
    const QImage image = icon->pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(KnowledgePopupMenuItemWidget, AColourTintsIconAndLabelNoneLeavesThemTheirOwn) {
    const QString icon = QStringLiteral("assets/images/ic_sample.svg");
    const PopupMenuItemWidget plain(icon, QStringLiteral("Rename"));
    const PopupMenuItemWidget deleting(icon, QStringLiteral("Delete"), QColor(Qt::red));

    EXPECT_EQ(plain.icon()->size(), QSize(24, 36)) << "24 wide at the icon's own proportions";
    EXPECT_EQ(centreOf(plain.icon()), QColor(0x20, 0x60, 0xc0)) << "untinted";
    EXPECT_EQ(plain.label()->palette().color(QPalette::WindowText), QLabel().palette().color(QPalette::WindowText))
        << "the theme's text colour";
    EXPECT_EQ(plain.label()->font().pixelSize(), 16);

    EXPECT_EQ(centreOf(deleting.icon()), QColor(Qt::red));
    EXPECT_EQ(deleting.label()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

}  // namespace
}  // namespace iw::knowledge_base
