// The shared page components: turning icons on the fake clock, the page frame's title, the
// logo header, the tablet sizes.

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/device_size.h"
#include "assistant/ui/logo_widget.h"
#include "assistant/ui/rotate_widget.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

TEST(PageComponents, LogoRotatesMadeApartTurnOutOfStep) {
    iw::test::FakeClock clock;
    clock.install();
    LogoRotate first(kLogoFile, 24);
    clock.advance(300ms);
    LogoRotate second(kLogoFile, 24);
    EXPECT_EQ(second.animation().angle(), 0.0);
    EXPECT_GT(first.animation().angle(), 0.0);
    clock.advance(200ms);
    EXPECT_NE(first.animation().angle(), second.animation().angle());
    const qreal before = second.animation().angle();
    clock.advance(500ms);
    EXPECT_GT(second.animation().angle(), before) << "turning on, clockwise";
    clock.advance(300ms);
    EXPECT_LT(second.animation().angle(), 1.0) << "a new turn starts at zero after one second";
    setClock(nullptr);
}

TEST(PageComponents, TheFrameTitleAtTheStartOrCentred) {
    BasePageWidget start(QStringLiteral("Keyboard"), new QWidget(), BasePageWidget::TitleAlignment::start);
    BasePageWidget centre(QStringLiteral("Keyboard"), new QWidget(), BasePageWidget::TitleAlignment::centre);
    for (BasePageWidget* frame : {&start, &centre}) {
        frame->resize(393, 300);
        frame->show();
    }
    EXPECT_TRUE(start.titleLabel()->alignment() & Qt::AlignLeft);
    EXPECT_LT(start.titleLabel()->geometry().left(), 40);
    EXPECT_TRUE(centre.titleLabel()->alignment() & Qt::AlignHCenter);
}

TEST(PageComponents, TheLogoHeaderShowsThePrivateCloudLabelOnlyInPrivateMode) {
    LogoWidget publicLogo(false);
    LogoWidget privateLogo(true);
    EXPECT_NE(publicLogo.findChild<QLabel*>(QStringLiteral("logo")), nullptr);
    EXPECT_EQ(publicLogo.findChild<QWidget*>(QStringLiteral("privateCloudBar")), nullptr);
    EXPECT_EQ(publicLogo.findChild<QLabel*>(QStringLiteral("privateCloudLabel")), nullptr);
    auto* bar = privateLogo.findChild<QWidget*>(QStringLiteral("privateCloudBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), QSize(2, 36));
    EXPECT_EQ(privateLogo.findChild<QLabel*>(QStringLiteral("privateCloudLabel"))->text(), QStringLiteral("Private Cloud"));
    EXPECT_EQ(privateLogo.findChild<QLabel*>(QStringLiteral("logo"))->size(), QSize(48, 48));
    EXPECT_FALSE(privateLogo.findChild<QLabel*>(QStringLiteral("logo"))->pixmap().isNull());
}

TEST(PageComponents, TabletSizes) {
    EXPECT_EQ(deviceSizeValue(DeviceSize::kestrelWidth), 1404);
    EXPECT_EQ(deviceSizeValue(DeviceSize::ospreyHeight), 2560);
    EXPECT_EQ(deviceSizeDescription(DeviceSize::kestrelHeight), QString::fromUtf8("kestrel设备的高1872"));
    EXPECT_EQ(deviceSizeText(DeviceSize::ospreyWidth), QStringLiteral("DeviceSize.ospreyWidth"));
}

}  // namespace
}  // namespace iw::assistant::test
