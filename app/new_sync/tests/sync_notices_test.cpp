// The sync's toasts with a link, offscreen on the fake clock, and the guarded web opener.

#include "sync_fixture.h"

#include "new_sync/sync_notices.h"
#include "sync_base/utils/link_toast_card.h"

#include "lib_base/file_open_service_factory.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/easy_toast_overlay.h"

#include <QDir>
#include <QEnterEvent>
#include <QTest>

namespace iw::file_sync::test {
namespace {

using namespace std::chrono_literals;
using sync_base::LinkToastCard;

// Drives the sync's toasts through real widgets. A test queues a toast with a notice function or
// with EasyFloat, advances the fake clock so that it appears, then reads or clicks the card it
// finds in the overlay. A clicked link ends in one of two recorders, opened for web addresses and
// routes for the openAdapter callback, and the test compares these with what it expects.
// EasyFloat, the URL opener and the callback registry are global, so TearDown clears what a test
// left in them before the base fixture goes down.
class SyncNoticesTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        host.resize(800, 600);
        host.show();
        layer = new ui::EasyToastOverlay(&host);
        QTest::mouseMove(&host, QPoint(790, 590));  // away from where toasts show, which would pause them
        setUrlOpener([opened = opened](const QUrl& url) { *opened << url.toString(); });
    }
    // Left out of SetUp so that the first test can still click a link whose route has no callback.
    void registerOpenAdapter() {
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"),
                                                            [routes = routes](QVariant route) { *routes << route.toString(); });
    }
    void TearDown() override {
        ui::EasyFloat::instance().dismiss();
        setUrlOpener({});
        // The check keeps an unregistered name unregistered. If the name is taken, a callback that
        // does nothing replaces the recorder, so later routes don't land in this test's list.
        if (FileOpenServiceFactory::instance().isRegistered(QStringLiteral("openAdapter")))
            FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](QVariant) {});
        SyncTest::TearDown();
    }
    // Gives null for an index past the end and for a widget that is not a LinkToastCard, so a
    // missing toast must be checked for before use.
    LinkToastCard* toast(int index) const { return qobject_cast<LinkToastCard*>(layer->toastWidgets().value(index)); }
    qsizetype toastCount() const { return layer->toastWidgets().size(); }
    // The pointer moves first because the hand cursor is set by hovering. The last zero advance
    // runs work that is due at once, so callers can check the link's effects right after this
    // returns.
    void clickLink(LinkToastCard* card) {
        ASSERT_TRUE(card);
        const QRect link = card->linkRect();
        ASSERT_FALSE(link.isEmpty());
        QTest::mouseMove(card, link.center());
        EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(card, Qt::LeftButton, {}, link.center());
        clock.advance(0ms);
    }

    QWidget host;
    ui::EasyToastOverlay* layer = nullptr;
    // Shared because the global callbacks hold copies of the pointer. Capturing this instead would
    // tie them to a fixture that is destroyed after the test.
    std::shared_ptr<QStringList> opened = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> routes = std::make_shared<QStringList>();
};

TEST_F(SyncNoticesTest, LinksDismissEveryToastThenRunTheirAction) {
    // A route nobody registered does nothing (each test runs in a process of its own).
    if (!FileOpenServiceFactory::instance().isRegistered(QStringLiteral("openAdapter"))) {
        showErrorWithFeedback(QStringLiteral("x"));
        clock.advance(0ms);
        clickLink(toast(0));
        EXPECT_EQ(toastCount(), 0);
    }
    registerOpenAdapter();
    // A row expects either a route or a web address. The list left empty matters too: it shows
    // that the link did not also take the other way.
    struct Row {
        const char* name;
        std::function<void()> show;
        QString linkKey;
        QStringList expectedRoutes;
        QStringList expectedUrls;
    } rows[] = {
        {"update", [] { showErrorWithUpdate(QStringLiteral("Sync failed\nold version")); }, "file_explorer_sync_go_to_update",
         {"/settings/about"}, {}},
        {"feedback", [] { showErrorWithFeedback(QStringLiteral("Sync failed")); }, "file_explorer_sync_contact_support",
         {"/feedback"}, {}},
        {"cloud management", [] { showErrorWithCloudManagement(QStringLiteral("Drive full"), "https://drive.example/x"); },
         "file_explorer_sync_go_to_cloud_drive_management", {}, {"https://drive.example/x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        routes->clear();
        opened->clear();
        bool learnMore = false;
        // This first toast is a bystander. Clicking the second one must remove both, yet must not
        // run the bystander's action.
        showToastWithLearnMore(QStringLiteral("3 files skipped"), [&learnMore] { learnMore = true; });
        row.show();
        clock.advance(0ms);
        ASSERT_EQ(toastCount(), 2);
        EXPECT_TRUE(toast(1)->shownText().endsWith(tr(row.linkKey)));
        clickLink(toast(1));
        EXPECT_EQ(toastCount(), 0);
        // The overlay's widgets and EasyFloat's own list are checked separately, since one could
        // be emptied without the other.
        EXPECT_TRUE(ui::EasyFloat::instance().toasts().empty());
        EXPECT_FALSE(learnMore);
        EXPECT_EQ(*routes, row.expectedRoutes);
        EXPECT_EQ(*opened, row.expectedUrls);
    }

    bool learnMore = false;
    showToastWithLearnMore(QStringLiteral("3 files skipped"), [&learnMore] { learnMore = true; });
    clock.advance(0ms);
    // Now the bystander's own link is clicked, so its callback has to run.
    clickLink(toast(0));
    EXPECT_TRUE(learnMore);
}

TEST_F(SyncNoticesTest, AToastStaysFourSecondsAndWhileHovered) {
    showErrorWithFeedback(QStringLiteral("Sync failed"));
    clock.advance(0ms);  // shown on the next turn; its countdown starts then
    // At 3999 ms the toast is still there; one more millisecond makes 4000 and it goes.
    clock.advance(3999ms);
    ASSERT_EQ(toastCount(), 1);
    clock.advance(1ms);
    EXPECT_EQ(toastCount(), 0);

    showErrorWithFeedback(QStringLiteral("Sync failed"));
    clock.advance(1s);
    // The enter event is sent straight to the card at 1 s. Another 30 s then pass, far beyond the
    // four seconds, and the toast must remain.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(toast(0), &enter);
    clock.advance(30s);
    EXPECT_EQ(toastCount(), 1);
}

TEST_F(SyncNoticesTest, CardsShowIconMessageAndLinkAsGiven) {
    // 29 characters repeated 60 times give 1740, far more than the card can show in its lines.
    const QString longMessage = QStringLiteral("Inkwarden Cloud sync failed. ").repeated(60);
    showErrorWithUpdate(QStringLiteral("Sync failed\nThe server asks for a newer version of this program."));
    showToastWithLearnMore(QString(), [] {});
    ui::EasyFloat::instance().showToast([] { return buildCustomToast(QStringLiteral("no link"), QString(), {}); }, 4s);
    ui::EasyFloat::instance().showToast([=] { return buildCustomToast(longMessage, QStringLiteral("Go To Update"), {}); }, 4s);
    clock.advance(0ms);
    ASSERT_EQ(toastCount(), 4);
    EXPECT_FALSE(toast(0)->linkRect().isEmpty());
    EXPECT_TRUE(toast(1)->shownText().trimmed().endsWith(tr("file_explorer_sync_click_look_sync_result")));
    // The link text decides whether a link is shown, not the action: toast(2) has an empty text
    // and no link area, while toast(3) shows its text though its action is empty.
    EXPECT_TRUE(toast(2)->linkRect().isEmpty());
    EXPECT_LE(toast(0)->cardRect().width(), 300);
    // The long message is cut so the link still shows within 15 lines.
    EXPECT_TRUE(toast(3)->shownText().endsWith(QStringLiteral("… Go To Update")));
    // The limit is 344: 300 for 15 lines of 20, and 44 for the rest of the card.
    EXPECT_LE(toast(3)->cardRect().height(), 15 * 20 + 2 * 12 + 20);

    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = host.grab().toImage();
    // A grabbed image is measured in device pixels, so at a ratio of 2 it would be 1600 by 1200.
    EXPECT_EQ(shot.size(), QSize(800, 600) * host.devicePixelRatio());
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/sync_link_toasts.png")));
}

TEST_F(SyncNoticesTest, OnlyWebAddressesAreOpened) {
    // Refused are an empty address, schemes other than http and https, https without a host, and
    // an address with no scheme.
    for (const char* refused : {"", "file:///etc/passwd", "javascript:x", "https://", "drive.example/x", "ftp://drive.example/x"})
        openCloudWebUrl(QString::fromUtf8(refused));
    openCloudWebUrl(std::nullopt);
    EXPECT_TRUE(opened->isEmpty()) << opened->join(u' ').toStdString();
    openCloudWebUrl(QStringLiteral("https://drive.example/x"));
    // The scheme may be in capitals. QUrl turns it to lower case, which is why the recorded
    // address differs from the one passed in.
    openCloudWebUrl(QStringLiteral("HTTP://drive.example/y?z=1"));
    EXPECT_EQ(*opened, (QStringList{"https://drive.example/x", "http://drive.example/y?z=1"}));
}

}  // namespace
}  // namespace iw::file_sync::test
