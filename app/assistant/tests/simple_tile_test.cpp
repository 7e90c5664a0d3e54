// The assistant page frame and the settings row, offscreen.

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/simple_adaptive_page.h"
#include "assistant/ui/simple_tile.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant::test {
namespace {

// Each row pairs a frame size with the panel expected in it. For 1200 x 900 the free width is 1200
// - 393 = 807, so 403 goes left and 404 right, and the free height of 900 - 720 = 180 is split
// into 90 above and 90 below. A frame narrower than 393 gives the panel its whole width.
TEST(SimpleAdaptivePage, CentresAPhoneSizedPanelAndFillsNarrowWindows) {
    struct Row {
        QSize frame;
        QRect panel;
    } rows[] = {
        {{1200, 900}, {403, 90, 393, 720}},  // margins of 403.5: the odd pixel goes right
        {{300, 900}, {0, 90, 300, 720}},
        {{393, 500}, {0, 0, 393, 500}},
    };
    for (const Row& row : rows) {
        SimpleAdaptivePage page(new QWidget(), SimpleAdaptivePage::Surface::pageBackground);
        page.resize(row.frame);
        page.show();
        EXPECT_EQ(page.panel()->geometry(), row.panel) << row.frame.width() << "x" << row.frame.height();
        // The static calculation must agree with the geometry that the live page really has.
        EXPECT_EQ(SimpleAdaptivePage::panelRect(row.frame), row.panel);
    }
}

TEST(SimpleTile, TheChevronKeepsToTheRightEdgeAndNoDotTakesNoSpace) {
    SimpleTile bare({.title = QStringLiteral("About"), .arrow = true});
    bare.resize(393, 50);
    bare.show();
    // QRect::right() is the last pixel inside, x + width - 1, so 1 is added to get the edge: 393 -
    // 16 = 377.
    EXPECT_EQ(bare.chevron()->geometry().right() + 1, 393 - 16) << "inside the default margin";
    EXPECT_EQ(bare.dot(), nullptr);

    SimpleTile plain({.title = QStringLiteral("Name"), .value = QStringLiteral("Ada")});
    SimpleTile dotted({.title = QStringLiteral("Name"), .value = QStringLiteral("Ada"), .dot = true});
    for (SimpleTile* tile : {&plain, &dotted}) {
        // Both tiles get the same size, so the dot is the only thing that can shift their labels.
        tile->resize(393, 50);
        tile->show();
    }
    // right() is again one pixel short of the edge, which is why a gap of 16 reads as 17. In the
    // difference of the two gaps this extra pixel cancels out.
    const int plainGap = plain.valueLabel()->x() - plain.titleLabel()->geometry().right();
    const int dottedGap = dotted.valueLabel()->x() - dotted.titleLabel()->geometry().right();
    EXPECT_EQ(plainGap, 17) << "only the gap of 16";
    EXPECT_EQ(dottedGap - plainGap, 4 + SimpleTile::kDotSize) << "the dot's space only when it shows";
}

TEST(SimpleTile, TheValueTooltipComesAfter400MsAndNeverForAnEmptyValue) {
    iw::test::FakeClock clock;
    clock.install();
    SimpleTile tile({.title = QStringLiteral("Address"), .value = QStringLiteral("a very long value that the row cuts"), .showValueTooltip = true});
    SimpleTile empty({.title = QStringLiteral("Address"), .value = QString(), .showValueTooltip = true});
    for (SimpleTile* t : {&tile, &empty}) {
        t->resize(393, 50);
        t->show();
        // Sent straight to the label, so the test needs no real pointer. sendEvent returns after
        // delivery, so the hover has begun before the clock moves.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(t->valueLabel(), &enter);
    }
    // Stops 1 ms short of the delay, and the next step lands on exactly 400 ms, so a shorter or a
    // longer delay would both be noticed.
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_EQ(tile.shownTooltip(), QString());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(tile.shownTooltip(), QStringLiteral("a very long value that the row cuts"));
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(empty.shownTooltip(), QString());
    // The clock is a local of this test, so it is taken out of use before the scope ends.
    setClock(nullptr);
}

TEST(SimpleTile, ATapRunsTheActionAndTheScreenShowsThreeKinds) {
    int taps = 0;
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* language = new SimpleTile({.title = QStringLiteral("Language"), .value = QStringLiteral("English"), .onTap = [&] { ++taps; },
                                     .arrow = true});
    // The layout hands each row to list as its parent, so the rows created with new are not
    // deleted here.
    column->addWidget(language);
    column->addWidget(new SimpleTile({.title = QStringLiteral("Auto sync"), .trialBuild = [] {
                                          auto* toggle = new QCheckBox();
                                          toggle->setChecked(true);
                                          return static_cast<QWidget*>(toggle);
                                      }}));
    column->addWidget(new SimpleTile({.title = QStringLiteral("Check for updates"), .dot = true, .arrow = true}));
    // Takes up the height left over, which keeps the rows together at the top.
    column->addStretch(1);
    auto* settings = new BasePageWidget(QStringLiteral("Settings"), list, BasePageWidget::TitleAlignment::centre);
    SimpleAdaptivePage frame(settings, SimpleAdaptivePage::Surface::pageBackground);
    frame.resize(600, 800);
    frame.show();

    // The position is relative to the tile, because the events go directly to it. The release
    // names the left button as its cause but reports no button as still held.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(language, &press);
    QApplication::sendEvent(language, &release);
    EXPECT_EQ(taps, 1);
    saveScreenshot(frame, QStringLiteral("settings_tiles.png"));
}

}  // namespace
}  // namespace iw::assistant::test
