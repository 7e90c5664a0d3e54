// Toasts and the loading mask on an offscreen 800 x 600 window, on the fake clock.

#include "lib_base/interface_locale.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/easy_toast_overlay.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/simple_easy_float.h"
#include "lib_base/ui/toast_util.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace iw::ui {
namespace {

// Puts a host window and the fake clock under the toast and loading singletons. The layer is left
// to each test, because some request a toast before there is one.
class ToastTest : public testing::Test {
protected:
    void SetUp() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        // Installed before anything can start a timer, so that the countdowns run on fake time.
        clock_.install();
        host_.resize(800, 600);
        host_.show();
    }
    void TearDown() override {
        // Both are singletons that outlive the test, so a toast or mask left over would turn up in
        // the next one. This runs while the clock, the window and the layer still exist.
        EasyFloat::instance().dismiss();
        LoadingIndicator::instance().dismiss();
    }

    // The host window owns the layer. Call this before toasts() or card(), which go through
    // layer_.
    EasyToastOverlay& installLayer() {
        layer_ = new EasyToastOverlay(&host_);
        return *layer_;
    }
    QList<QWidget*> toasts() const { return layer_->toastWidgets(); }
    // Null both for an index out of range and for a widget that is no ToastCard.
    ToastCard* card(int index) const { return qobject_cast<ToastCard*>(toasts().value(index)); }
    void advance(std::chrono::milliseconds duration) { clock_.advance(duration); }

    // Declared first and so destroyed last, after the window and the overlays in it.
    test::FakeClock clock_;
    QWidget host_;
    EasyToastOverlay* layer_ = nullptr;
};

TEST_F(ToastTest, ThreeToastsStackDownwardsAtTheTopCentreAndLeaveAfterTwoSeconds) {
    installLayer();
    toast_util::showToast(QStringLiteral("first"));
    toast_util::showToast(QStringLiteral("second, a little longer"));
    toast_util::showToast(QStringLiteral("third"));
    // Passes no time but lets the work that is already due run, after which the layer holds the
    // toasts.
    advance(0ms);

    ASSERT_EQ(toasts().size(), 3);
    EXPECT_EQ(card(0)->lineTexts(), QStringList{QStringLiteral("first")});
    EXPECT_EQ(card(2)->lineTexts(), QStringList{QStringLiteral("third")});
    EXPECT_EQ(toasts()[0]->y(), 0);
    for (int index = 0; index < 3; ++index) {
        const QRect toast = toasts()[index]->geometry();
        EXPECT_EQ(toast.x(), (800 - toast.width()) / 2) << index;
        if (index > 0) {
            // bottom() is the last row inside the toast, so + 1 is the first row below it, and 16
            // is the gap. A toast at 0 that is 40 high ends at 39, and the next starts at 56.
            EXPECT_EQ(toast.y(), toasts()[index - 1]->geometry().bottom() + 1 + 16) << index;
        }
    }

    // One millisecond short of the two seconds, then the last one, which pins the duration
    // exactly.
    advance(1999ms);
    EXPECT_EQ(toasts().size(), 3);
    advance(1ms);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(clock_.activeTimerCount(), 0);
}

TEST_F(ToastTest, EachKindShowsItsIconAndStaysItsDuration) {
    struct Row {
        const char* name;
        void (*show)(const QString&);
        ToastIcon icon;
        std::chrono::milliseconds duration;
    };
    const Row rows[] = {
        {"plain", toast_util::showToast, ToastIcon::None, 2s},
        {"success", toast_util::showSuccess, ToastIcon::Success, 2s},
        {"error", toast_util::showError, ToastIcon::Error, 2s},
        {"long", toast_util::showLongToast, ToastIcon::None, 4s},
    };
    installLayer();
    // Each round ends with its toast expired, so the next one starts from an empty layer and may
    // expect a single toast.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.show(QStringLiteral("message"));
        advance(0ms);
        ASSERT_EQ(toasts().size(), 1);
        EXPECT_EQ(card(0)->icon(), row.icon);
        advance(row.duration - 1ms);
        EXPECT_EQ(toasts().size(), 1);
        advance(1ms);
        EXPECT_TRUE(toasts().isEmpty());
    }
}

TEST_F(ToastTest, SuccessWithoutTextShowsOnlyTheIconWithoutGap) {
    installLayer();
    toast_util::showSuccess(QString());
    toast_util::showSuccess(QStringLiteral("x"));
    advance(0ms);

    ASSERT_EQ(toasts().size(), 2);
    EXPECT_TRUE(card(0)->lineTexts().isEmpty());
    // Icon and padding on both sides, with no kIconGap. The second card has a text and must be
    // wider than the same sum with the gap included.
    EXPECT_EQ(card(0)->cardRect().width(), ToastCard::kIconSize + 2 * ToastCard::kPaddingX);
    EXPECT_EQ(card(0)->cardRect().height(), ToastCard::kIconSize + 2 * ToastCard::kPaddingY);
    EXPECT_GT(card(1)->cardRect().width(), ToastCard::kIconSize + ToastCard::kIconGap + 2 * ToastCard::kPaddingX);
}

TEST_F(ToastTest, AToastRequestedBeforeTheLayerExistsStartsItsCountdownWhenTheLayerShowsIt) {
    toast_util::showToast(QStringLiteral("early"));
    // Far longer than the toast's two seconds. That no timer is active shows the countdown has not
    // begun, rather than begun and run out.
    advance(5s);
    EXPECT_EQ(clock_.activeTimerCount(), 0);

    installLayer();
    advance(0ms);
    ASSERT_EQ(toasts().size(), 1);
    advance(1999ms);
    EXPECT_EQ(toasts().size(), 1);
    advance(1ms);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ToastTest, AToastOnAHiddenWindowStartsItsCountdownWhenTheWindowShows) {
    installLayer();
    host_.hide();
    toast_util::showToast(QStringLiteral("while hidden"));
    advance(3s);
    EXPECT_EQ(clock_.activeTimerCount(), 0);

    host_.show();
    // The three hidden seconds don't count: the full two seconds run from the moment the window
    // shows.
    advance(1999ms);
    EXPECT_EQ(toasts().size(), 1);
    advance(1ms);
    EXPECT_TRUE(toasts().isEmpty());
}

// Delivers the event directly and synchronously, so the hover has taken effect when this returns.
void sendEnter(QWidget* widget) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

TEST_F(ToastTest, HoverPausesTheCountdownAndLeavingRestartsItsFullDuration) {
    installLayer();
    // Takes a function that builds the widget, not the widget itself.
    EasyFloat::instance().showToast([] { return toast_util::buildCustomToast(QStringLiteral("hover me")); }, 4s,
                                    HoverPause::On);
    advance(1s);
    ASSERT_EQ(toasts().size(), 1);

    sendEnter(toasts()[0]);
    // Longer than the whole duration, so only a stopped countdown lets the toast survive.
    advance(10s);
    ASSERT_EQ(toasts().size(), 1);
    sendLeave(toasts()[0]);
    // One of the four seconds had passed before the hover. Resuming the rest would end the toast
    // after 3 s; it must last the full 4 s again.
    advance(3999ms);
    EXPECT_EQ(toasts().size(), 1);
    advance(1ms);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ToastTest, HoverDoesNotPauseAToastWithoutHoverPause) {
    installLayer();
    toast_util::showToast(QStringLiteral("no pause"));
    advance(0ms);
    sendEnter(toasts()[0]);
    advance(2s);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ToastTest, DismissRemovesRunningAndPausedToastsAndNoTimerFiresAfterwards) {
    installLayer();
    toast_util::showToast(QStringLiteral("running"));
    const ToastKey paused = EasyFloat::instance().showToast(
        [] { return toast_util::buildCustomToast(QStringLiteral("paused")); }, 4s, HoverPause::On);
    advance(0ms);
    ASSERT_EQ(toasts().size(), 2);
    // Now one toast has a running timer and the other a paused one, the two states that dismiss
    // has to clear.
    sendEnter(toasts()[1]);

    EasyFloat::instance().dismiss();
    advance(0ms);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(EasyFloat::instance().toasts().empty());
    EXPECT_EQ(clock_.activeTimerCount(), 0);
    EXPECT_FALSE(layer_->isVisible());

    EasyFloat::instance().resumeTimer(paused);  // the key of a gone toast is ignored
    // Well past the 4 s of the paused toast, so a timer brought back by its old key would have
    // shown itself.
    advance(10s);
    EXPECT_EQ(clock_.activeTimerCount(), 0);
}

TEST_F(ToastTest, ClicksOutsideTheToastsReachTheWidgetsBelowTheLayer) {
    auto* below = new QPushButton(QStringLiteral("below"), &host_);
    below->setGeometry(40, 500, 120, 40);
    auto* underToast = new QPushButton(QStringLiteral("under the toast"), &host_);
    // Placed at the top centre, where the toast will cover its middle; the other button lies far
    // below.
    underToast->setGeometry(340, 10, 120, 20);
    below->show();
    underToast->show();
    installLayer();
    toast_util::showToast(QStringLiteral("over a button"));
    advance(0ms);
    ASSERT_TRUE(layer_->isVisible());
    QSignalSpy belowClicks(below, &QPushButton::clicked);
    QSignalSpy underToastClicks(underToast, &QPushButton::clicked);

    // Clicks go to the native window so that Qt picks the widget under the point. Sent to the
    // button itself, a click would pass by the layer and prove nothing.
    QTest::mouseClick(host_.windowHandle(), Qt::LeftButton, {}, below->geometry().center());
    QTest::mouseClick(host_.windowHandle(), Qt::LeftButton, {}, underToast->geometry().center());
    EXPECT_EQ(belowClicks.count(), 1);
    EXPECT_EQ(underToastClicks.count(), 0) << "the toast takes the click over it";
}

TEST_F(ToastTest, ALongTextShowsFifteenLinesEndingInAnEllipsisWithinThreeHundredPixels) {
    QStringList paragraphs;
    for (int line = 1; line <= 40; ++line) paragraphs << QStringLiteral("Line number %1 of a long message").arg(line);
    installLayer();
    toast_util::showToast(paragraphs.join(QLatin1Char('\n')));
    // The same words without line breaks: the first toast is cut by its paragraphs, this one by
    // wrapping, and both must stop at 15 lines.
    toast_util::showToast(paragraphs.join(QLatin1Char(' ')));
    advance(0ms);

    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const QStringList lines = card(index)->lineTexts();
        EXPECT_EQ(lines.size(), 15);
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
        EXPECT_LE(card(index)->cardRect().width(), 300);
        // The widget is wider than the card it draws, by a margin on each side.
        EXPECT_EQ(card(index)->width(), card(index)->cardRect().width() + 2 * ToastCard::kSideMargin);
    }
    EXPECT_EQ(card(0)->lineTexts().first(), QStringLiteral("Line number 1 of a long message"));
}

TEST_F(ToastTest, LoadingShowsItsTextAndATapClosesIt) {
    // No text at all falls back to the translated default, which is why SetUp fixes the locale.
    const struct {
        std::optional<QString> text;
        QString shown;
    } rows[] = {{std::nullopt, QStringLiteral("Loading...")}, {QStringLiteral("Syncing"), QStringLiteral("Syncing")}};
    auto* loading = new LoadingOverlay(&host_);
    for (const auto& row : rows) {
        toast_util::showLoading(row.text);
        EXPECT_TRUE(loading->isVisible());
        EXPECT_EQ(loading->geometry(), host_.rect());
        EXPECT_EQ(loading->statusText(), row.shown);

        // A point away from the centre: the mask covers the whole window and takes the tap
        // anywhere.
        QTest::mouseClick(loading, Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_FALSE(loading->isVisible());
        EXPECT_FALSE(LoadingIndicator::instance().isShowing());
    }
}

TEST_F(ToastTest, ShowingLoadingAgainReplacesItAndATapDoesNotCloseAMaskRaisedWithoutTap) {
    auto* loading = new LoadingOverlay(&host_);
    toast_util::showLoading(QStringLiteral("first"));
    // Shown over the first without a dismiss between them. The new text and the new tap rule must
    // both replace the old ones.
    LoadingIndicator::instance().show(QStringLiteral("Timed out"), LoadingMask::Dark, TapToClose::No);
    EXPECT_EQ(loading->statusText(), QStringLiteral("Timed out"));

    QTest::mouseClick(loading, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(loading->isVisible());
    LoadingIndicator::instance().dismiss();
    EXPECT_FALSE(loading->isVisible());
}

TEST_F(ToastTest, AToastLiesAboveTheLoadingMask) {
    installLayer();
    auto* loading = new LoadingOverlay(&host_);  // made after the layer, as a later screen would
    toast_util::showLoading();
    toast_util::showToast(QStringLiteral("above the mask"));
    advance(0ms);

    ASSERT_EQ(toasts().size(), 1);
    const QPoint overToast = toasts()[0]->geometry().center();
    // childAt returns the innermost widget, which may be a child of the toast, so either answer
    // counts.
    QWidget* hit = host_.childAt(overToast);
    EXPECT_TRUE(hit == toasts()[0] || toasts()[0]->isAncestorOf(hit));
    // Beside the toast the hit goes to the mask, not to the layer above it.
    EXPECT_EQ(host_.childAt(QPoint(400, 500)), loading);
}

TEST_F(ToastTest, TheOuterFloatLayerRegistersButShowsNothingAndDismissingDoesNothing) {
    auto* outer = new SimpleEasyToastOverlay(&host_);
    // Constructing the layer is enough to register it as the entry.
    EXPECT_EQ(SimpleEasyFloat::instance().entry(), outer);
    EXPECT_FALSE(outer->isVisible());
    // Runs the dismissal to its end; the entry must be the same one afterwards.
    test::runTask(SimpleEasyFloat::instance().dismissFloatWidget());
    EXPECT_EQ(SimpleEasyFloat::instance().entry(), outer);
}

TEST_F(ToastTest, SavesAPictureOfAToastStackOverAWindow) {
    host_.setStyleSheet(QStringLiteral("background: #E9ECEF;"));
    installLayer();
    toast_util::showToast(QStringLiteral("Saved to the sync folder"));
    toast_util::showSuccess(QStringLiteral("Uploaded 3 files"));
    toast_util::showError(QStringLiteral("The tablet did not answer. Check that it is on the same network and try again."));
    advance(0ms);

    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/toast_stack.png");
    ASSERT_TRUE(host_.grab().save(file));
    // Reading the file back shows that a whole picture was written. A grab has device pixels,
    // hence the factor.
    EXPECT_EQ(QImage(file).size(), host_.size() * host_.devicePixelRatio());
}

}  // namespace
}  // namespace iw::ui
