// The shared page components: the page frame's title, the logo header, the tablet sizes.

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/device_size.h"
#include "assistant/ui/logo_widget.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

// Creates the shared widgets without a page flow around them and reads their labels back through
// accessors or object names. The frame is laid out before its title is measured, the logo header
// is compared between its two modes, and the size functions are checked on single values.
TEST(PageComponents, TheFrameTitleAtTheStartOrCentred) {
    BasePageWidget start(QStringLiteral("Keyboard"), new QWidget(), BasePageWidget::TitleAlignment::start);
    BasePageWidget centre(QStringLiteral("Keyboard"), new QWidget(), BasePageWidget::TitleAlignment::centre);
    // The geometry is only meaningful once the layout has run, hence the resize and show before
    // the title's left edge is read.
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
    // findChild() also finds hidden widgets, so nullptr for the bar and the label means that
    // public mode does not create them at all.
    EXPECT_NE(publicLogo.findChild<QLabel*>(QStringLiteral("logo")), nullptr);
    EXPECT_EQ(publicLogo.findChild<QWidget*>(QStringLiteral("privateCloudBar")), nullptr);
    EXPECT_EQ(publicLogo.findChild<QLabel*>(QStringLiteral("privateCloudLabel")), nullptr);
    auto* bar = privateLogo.findChild<QWidget*>(QStringLiteral("privateCloudBar"));
    // The next lines go through this pointer, so the test has to stop here when the bar is absent.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), QSize(2, 36));
    EXPECT_EQ(privateLogo.findChild<QLabel*>(QStringLiteral("privateCloudLabel"))->text(), QStringLiteral("Private Cloud"));
    EXPECT_EQ(privateLogo.findChild<QLabel*>(QStringLiteral("logo"))->size(), QSize(48, 48));
    EXPECT_FALSE(privateLogo.findChild<QLabel*>(QStringLiteral("logo"))->pixmap().isNull());
}

TEST(PageComponents, TabletSizes) {
    // One enum value has three forms: a number, a description that ends in that number, as 1872
    // for kestrelHeight, and a text made of the type's name and its own.
    EXPECT_EQ(deviceSizeValue(DeviceSize::kestrelWidth), 1404);
    EXPECT_EQ(deviceSizeValue(DeviceSize::ospreyHeight), 2560);
    EXPECT_EQ(deviceSizeDescription(DeviceSize::kestrelHeight), QString::fromUtf8("kestrel设备的高1872"));
    EXPECT_EQ(deviceSizeText(DeviceSize::ospreyWidth), QStringLiteral("DeviceSize.ospreyWidth"));
}

}  // namespace
}  // namespace iw::assistant::test
