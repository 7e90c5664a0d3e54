// The update check: the calls the updater gets, its errors, and the Linux updater that only
// reads the feed.

#include "upgrade.h"

#include "core/app_paths.h"
#include "core/log_sink.h"
#include "lib_base/app_config.h"
#include "lib_base/flavor.h"
#include "lib_base/guarded_context.h"
#include "lib_base/server_addresses.h"
#include "test_support/loopback_http_server.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace iw::shell {
namespace {

// Stands in for the real updater and writes each call down as one text, in call order, so a test
// can compare the whole sequence with a single list. None of the methods suspends, so a call has
// done its work by the time its task is handed back. The list is shared by all four methods, which
// is what makes a wrong order or an extra call visible.
struct RecordingUpdater final : updater::Updater {
    QStringList calls;
    // When set, the background check is still recorded before it throws, so a failed attempt
    // appears in calls. The error travels in the returned task to whoever awaits it.
    bool failCheck = false;
    QCoro::Task<> setFeedURL(QString url) override {
        calls << QStringLiteral("feed ") + url;
        co_return;
    }
    QCoro::Task<> checkForUpdatesInBackground() override {
        calls << QStringLiteral("check");
        if (failCheck) throw IwError(QStringLiteral("updater unavailable"));
        co_return;
    }
    QCoro::Task<> checkForUpdates() override {
        calls << QStringLiteral("foreground check");
        co_return;
    }
    QCoro::Task<> setScheduledCheckInterval(int seconds) override {
        calls << QStringLiteral("interval %1").arg(seconds);
        co_return;
    }
};

// Runs a fixed number of passes, so work that posts further work gets its turn too. It does not
// wait for timers or the network, which is why the feed test below polls a flag against a deadline
// instead.
void settle() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

TEST(UpgradeService, GivesTheUpdaterTheFeedABackgroundCheckAndTheHourlySchedule) {
    setFlavor(Flavor::com);
    auto updater = std::make_shared<RecordingUpdater>();
    test::runTask(UpgradeStartup(updater).start());
    settle();  // onReady runs the check
    // The lists must match exactly, so a second check or an interval set before the feed would
    // fail here. The interval is in seconds: 3600 is one hour.
    EXPECT_EQ(updater->calls, (QStringList{QStringLiteral("feed ") + F::pcUpgradeUrl(), QStringLiteral("check"),
                                           QStringLiteral("interval 3600")}));
    EXPECT_TRUE(F::pcUpgradeUrl().endsWith(QStringLiteral(".xml")));

    // An updater error ends the steps and reaches the guarded context.
    QStringList reported;
    setGuardedErrorReporter([&reported](const QString& error, const QStringList&) { reported << error; });
    // Emptied so that the next comparison sees only the calls of the second service, which is
    // built directly and started by hand through onReady.
    updater->calls.clear();
    updater->failCheck = true;
    UpgradeService service(updater);
    service.onReady();
    settle();
    // The check is present because it is recorded before the throw; the interval is absent because
    // the error came first.
    EXPECT_EQ(updater->calls, (QStringList{QStringLiteral("feed ") + F::pcUpgradeUrl(), QStringLiteral("check")}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("updater unavailable")));
    // The reporter refers to the local list, so it must not outlast this test.
    setGuardedErrorReporter({});
    DependencyRegistry::instance().remove<UpgradeService>({}, RemoveMode::force);
}

// Gives full paths, hidden files included, and an empty list for a folder that does not exist.
// Comparing two results shows added or removed files, not changed contents.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

TEST(FeedReadingUpdater, LogsANewerVersionAndWritesNothing) {
    test::LoopbackHttpServer server;
    // The two items carry their version in different places: 0.9.0 as an attribute of the
    // enclosure, 99.1.0 as an element of its own. Against the running 1.0.0 only the second is
    // newer.
    const std::string feed =
        "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
        "<item><title>old</title><enclosure url=\"http://127.0.0.1/old.exe\" sparkle:version=\"0.9.0\"/></item>"
        "<item><title>new</title><sparkle:version>99.1.0</sparkle:version>"
        "<enclosure url=\"http://127.0.0.1/new.exe\" length=\"10\"/></item></channel></rss>";
    test::ScriptedResponse answer(200, feed);
    answer.contentType = "application/xml";
    server.otherwise([answer](const test::RecordedRequest&) { return answer; });
    QTemporaryDir configFolder;
    const QString config = configFolder.path() + QStringLiteral("/inkwarden_tandro.json");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("{\"update.comFeedBase\": \"") + QByteArray::fromStdString(server.baseUrl()) + "/windows-update/appcast_\"}");
    file.close();
    // The file is closed before this point, so its text is on disk when the reload reads it and
    // the feed address leads to the loopback server.
    setenv("INKWARDEN_CONFIG", QFile::encodeName(config).constData(), 1);
    AppConfig::reload();
    setFlavor(Flavor::com);

    QStringList lines;
    setLogSinkWriter([&lines](const QString& text, ALogMode, std::source_location) { lines << text; });
    const QStringList before = filesBelow(applicationSupportDir()) + filesBelow(QDir::tempPath() + QStringLiteral("/inkwarden"));
    auto updater = std::make_shared<updater::FeedReadingUpdater>(QStringLiteral("1.0.0"));
    bool checked = false;
    // Connected before the upgrade starts, so the signal cannot be missed. The end of the upgrade
    // task does not by itself show that the feed was read, hence the wait for this flag.
    QObject::connect(updater.get(), &updater::FeedReadingUpdater::checked, [&checked] { checked = true; });
    test::runTask(UpgradeService(updater)._upgrade());
    QDeadlineTimer deadline(iw::test::kWaitBound);
    while (!checked && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The log writer, the variable and the configuration are put back before the assertions that
    // follow, since a failed ASSERT leaves the function at once.
    setLogSinkWriter({});
    unsetenv("INKWARDEN_CONFIG");
    AppConfig::reload();

    ASSERT_TRUE(checked);
    ASSERT_EQ(server.requests().size(), 1u) << "the feed only";
    // With a start position of 0, rfind matches only at the very beginning, so this checks the
    // prefix and leaves the rest of the path open.
    EXPECT_EQ(server.requests()[0].path.rfind("/windows-update/appcast_", 0), 0u);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("99.1.0")));
    EXPECT_EQ(filesBelow(applicationSupportDir()) + filesBelow(QDir::tempPath() + QStringLiteral("/inkwarden")), before)
        << "nothing downloaded";
}

TEST(FeedReadingUpdater, ReadsTheNewestVersionOfAFeed) {
    EXPECT_EQ(updater::newestFeedVersion("<rss><channel></channel></rss>"), std::nullopt);
    // The higher version stands first here and last in the feed above, so the result must come
    // from comparing versions, not from the position of an item.
    EXPECT_EQ(updater::newestFeedVersion("<rss xmlns:sparkle=\"s\"><item><enclosure sparkle:version=\"2.0\"/></item>"
                                         "<item><sparkle:version>1.5</sparkle:version></item></rss>"),
              QVersionNumber(2, 0));
}

}  // namespace
}  // namespace iw::shell
