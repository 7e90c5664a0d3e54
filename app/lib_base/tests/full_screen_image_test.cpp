// The full-screen picture: its zoom range and the click that closes it.

#include "lib_base/ui/full_screen_image.h"

#include <QTest>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

TEST(FullScreenImageTest, ZoomStaysBetweenPointEightAndFiveAndAClickCloses) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    FullScreenImage image(QStringLiteral("/no/such.png"), &window);
    EXPECT_FALSE(image.hasPicture());
    for (const auto& [asked, kept] : {std::pair{0.1, 0.8}, std::pair{2.0, 2.0}, std::pair{9.0, 5.0}}) {
        image.setScale(asked);
        EXPECT_DOUBLE_EQ(image.scale(), kept);
    }
    image.show();
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(image.isVisible());
    EXPECT_EQ(image.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace iw::ui
