// The About page (its tap series and update check) and the text edit page.

#include "assistant/ui/page/about/about_logic.h"
#include "assistant/ui/page/about/about_page.h"
#include "assistant/ui/page/about/test_button.h"
#include "assistant/ui/page/update_text/update_text_page.h"
#include "cloud_fixture.h"
#include "lib_base/flavor.h"
#include "page_fixture.h"
#include "test_support/fake_clock.h"
#include "test_support/loopback_http_server.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

// Drives the tap counter on a fake clock, so the gaps between taps are exact and the test never
// sleeps.
TEST(TestButton, TheSixthQuickTapRunsTheAction) {
    iw::test::FakeClock clock;
    clock.install();
    int runs = 0;
    TestButton button(new QWidget(), [&runs] { ++runs; });
    const auto taps = [&](int count, std::chrono::milliseconds gap) {
        for (int i = 0; i < count; ++i) {
            button._incrementCounter();
            clock.advance(gap);
        }
    };
    // Gaps of 400 ms still belong to one series, so the sixth tap runs the action once.
    taps(6, 400ms);
    EXPECT_EQ(runs, 1);
    taps(3, 400ms);
    clock.advance(500ms);  // the pause starts the series again
    // The last of the three taps was followed by 400 ms and then 500 ms, a pause of 900 ms. Had
    // the series gone on, three and five taps would make eight and the action would have run.
    taps(5, 10ms);
    EXPECT_EQ(runs, 1);
    taps(1, 10ms);
    EXPECT_EQ(runs, 2);
    clock.advance(1s);
    // Eleven taps add two runs, from 2 to 4: the sixth runs the action and the five after it are
    // enough for another, so a repeat does not need six new taps.
    taps(11, 10ms);
    EXPECT_EQ(runs, 4);
    // The fake clock is a local, so it must not stay installed once the test ends.
    setClock(nullptr);
}

// Finds the first visible message box among the top-level windows, or null. Hidden boxes are
// skipped, so one that was closed but not yet deleted is not mistaken for the result.
QMessageBox* resultDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) return box;
    return nullptr;
}

// Runs the check against a local feed with 1.0.0 as the current version: 99.1.0 must be named
// along with its notes link, while the older 0.9.0 must give "up to date".
TEST(AboutLogic, TheForegroundCheckNamesANewerVersionOrSaysItIsCurrent) {
    for (const auto& [version, expected] : {std::pair{"99.1.0", "99.1.0"}, std::pair{"0.9.0", "up to date"}}) {
        // A new server for each round keeps the request count below limited to that round.
        iw::test::LoopbackHttpServer server;
        const std::string feed = std::string("<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
                                             "<sparkle:version>") + version +
                                 "</sparkle:version><sparkle:releaseNotesLink>http://127.0.0.1/notes.html</sparkle:releaseNotesLink>"
                                 "<enclosure url=\"http://127.0.0.1/setup.exe\"/></item></channel></rss>";
        server.otherwise([feed](const iw::test::RecordedRequest&) { return iw::test::ScriptedResponse(200, feed); });
        // Points the com flavor's feed address at the local server; the flavor set next selects
        // it.
        ScopedConfig config(QByteArray("{\"update.comFeedBase\": \"") + QByteArray::fromStdString(server.baseUrl()) + "/feed_\"}");
        setFlavor(Flavor::com);
        auto updater = std::make_shared<updater::FeedReadingUpdater>(QStringLiteral("1.0.0"));
        AboutLogic logic(updater);
        runTask(logic.checkVersion());
        QMessageBox* box = resultDialog();
        ASSERT_NE(box, nullptr) << version;
        EXPECT_TRUE(box->text().contains(QString::fromLatin1(expected))) << box->text().toStdString();
        if (QString::fromLatin1(version) == QStringLiteral("99.1.0")) {
            EXPECT_TRUE(box->text().contains(QStringLiteral("notes.html")));
        }
        ASSERT_EQ(server.requests().size(), 1u) << "the feed only, nothing downloaded";
        box->close();
        // Carries out pending deleteLater() calls now instead of leaving them for a later event
        // loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setFlavor(std::nullopt);
}

TEST(AboutPage, ShowsTheVersionAndItsRows) {
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    RecordedNavigation navigation;
    AboutPage page;
    EXPECT_TRUE(page.versionLabel()->text().contains(QStringLiteral("1.0.0")));
    // Six taps in quick succession on the logo open the log report page, the same series the
    // button test covers.
    for (int i = 0; i < 6; ++i) page.logo()->_incrementCounter();
    ASSERT_EQ(navigation.record.pushes.size(), 1u);
    EXPECT_EQ(navigation.record.pushes[0].name, QStringLiteral("/logReport"));
    EXPECT_EQ(navigation.record.pushes[0].navigatorId, 123);
    page.resize(420, 480);
    saveScreenshot(page, QStringLiteral("about_page.png"));
}

// Walks the length limits of 5 and 15 on one page, then checks a page that sets no limits.
TEST(UpdateTextPage, SavesOnlyTextsOfTheMinimumLength) {
    RecordedNavigation navigation;
    const QVariantMap nickname{{QStringLiteral("title"), QStringLiteral("Nickname")},
                               {QStringLiteral("hint"), QStringLiteral("Please enter your nickname (5-15 characters)")},
                               {QStringLiteral("maxLength"), 15},
                               {QStringLiteral("validMinLength"), 5},
                               {QStringLiteral("initText"), QStringLiteral("Ada")}};
    auto page_ = std::make_unique<UpdateTextPage>(nickname);
    UpdateTextPage& page = *page_;
    EXPECT_EQ(page.counter()->text(), QStringLiteral("3/15"));
    // Four characters are one short of the minimum: saving must leave the page open and show the
    // hint as a toast.
    page.field()->setPlainText(QStringLiteral("abcd"));
    page.saveButton()->click();
    EXPECT_TRUE(navigation.record.closes.empty());
    // The toast appears on a later turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastToastText(), plain(QStringLiteral("Please enter your nickname (5-15 characters)")));
    // Exactly five characters pass, so the minimum is inclusive, and the text is handed back as
    // the page's result.
    page.field()->setPlainText(QStringLiteral("abcde"));
    page.saveButton()->click();
    ASSERT_EQ(navigation.record.closes.size(), 1u);
    EXPECT_EQ(navigation.record.closes[0].second.toString(), QStringLiteral("abcde"));
    // This text has 26 characters; the field itself cuts it to 15, before any save.
    page.field()->setPlainText(QStringLiteral("a very long name of twenty"));
    EXPECT_EQ(page.field()->toPlainText().size(), 15);
    page_.reset();  // one text page at a time: each registers its controller

    UpdateTextPage free(QVariantMap{{QStringLiteral("title"), QStringLiteral("Note")}});
    // Without a minimum, an untouched empty text is saved too. The recorder still holds the
    // earlier close, so this one is the second.
    free.saveButton()->click();
    ASSERT_EQ(navigation.record.closes.size(), 2u);
    EXPECT_EQ(navigation.record.closes[1].second.toString(), QString());
}

}  // namespace
}  // namespace iw::assistant::test
