// The ink well's clicks: a primary click taps, a double click double-taps without a second
// tap, the secondary button runs nothing; hovering tints it.

#include "calendar/widgets/adaptive_ink_well.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::calendar {
namespace {

TEST(AdaptiveInkWell, PrimaryTapsDoubleTapsSecondaryNothing) {
    QStringList ran;
    const auto record = [&ran](const char* what) {
        return [&ran, what](Qt::KeyboardModifiers modifiers) {
            ran << QString::fromLatin1(what) + (modifiers & Qt::ControlModifier ? "+ctrl" : "");
        };
    };
    AdaptiveInkWell well(new QWidget, record("tap"), record("secondary"), record("double"), 7);
    well.resize(100, 40);
    well.show();
    EXPECT_EQ(well.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&well, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(&well, Qt::RightButton);
    EXPECT_EQ(ran, QStringList{"tap+ctrl"});
    ran.clear();
    // A double click as the platform delivers it: press, release, press with the double
    // click, release.
    QTest::mouseClick(&well, Qt::LeftButton);
    QTest::mousePress(&well, Qt::LeftButton);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&well, &second);
    QTest::mouseRelease(&well, Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"tap", "double"}));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&well, &enter);
    EXPECT_TRUE(well.highlighted());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&well, &leave);
    EXPECT_FALSE(well.highlighted());
}

}  // namespace
}  // namespace iw::calendar
