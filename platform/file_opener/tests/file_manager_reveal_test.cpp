// The D-Bus reveal on a private session bus of its own (dbus-daemon): ShowItems and ShowFolders
// reach a stand-in file manager with the URI; without the service the reveal answers false and
// the URL launcher opens the folder instead.

#include "file_opener/file_manager_reveal.h"

#include "test_support/run_task.h"
#include "test_support/recording_url_launcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace iw::file_opener {
namespace {

// The class info gives the interface name that the calls are addressed to, and the slots are
// exported under their own names. Their names and parameters therefore have to match the D-Bus
// methods.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
    QStringList folders;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
    void ShowFolders(const QStringList& uris, const QString&) { folders << uris; }
};

TEST(DesktopFileManagerReveal, ReachesTheFileManagerElseOpensTheFolder) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    QProcess daemon;
    // The bus's socket in a folder of the test's own, gone with it.
    QTemporaryDir socketFolder;
    // The daemon prints its address on standard output, where the test reads it. Without forking
    // it stays this QProcess's child, so the kill at the end reaches it.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                 QStringLiteral("--address=unix:dir=") + socketFolder.path()});
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QByteArray address = daemon.readLine().trimmed();
    // Has to be set before the first sessionBus() call, because Qt connects once and hands out
    // that same connection afterwards, to the code under test as well.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());

    const QString file = QStringLiteral("/home/someone/a b.pdf");
    const QString folder = QStringLiteral("/exports/png(1)");
    // Called directly, without the fallback of revealFile, so the missing service shows as false.
    EXPECT_FALSE(test::runTask(DesktopFileManagerReveal().showItem(file))) << "no file manager on the bus";
    {
        // Scoped so that this recorder is gone before the next one is made below.
        test::RecordingUrlLauncher urls;
        EXPECT_TRUE(test::runTask(revealFile(file)));
        EXPECT_TRUE(test::runTask(revealFolder(folder)));
        // The file falls back to the folder that holds it, the folder to itself.
        EXPECT_EQ(urls.launched, (QStringList{QStringLiteral("file:///home/someone"), QStringLiteral("file:///exports/png(1)")}));
    }

    StandInFileManager manager;
    // The object is registered before the service name, so whoever finds the name also finds the
    // object behind it.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    test::RecordingUrlLauncher urls;
    EXPECT_TRUE(test::runTask(revealFile(file)));
    EXPECT_TRUE(test::runTask(revealFolder(folder)));
    EXPECT_EQ(manager.shown, QStringList{QUrl::fromLocalFile(file).toString()});
    EXPECT_EQ(manager.folders, QStringList{QUrl::fromLocalFile(folder).toString()});
    // Once the file manager has taken a request, the launcher must not open a second window for
    // it.
    EXPECT_TRUE(urls.launched.isEmpty());
    // The connection is the process's own and outlives the test, so the name and the object are
    // withdrawn while manager still exists.
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    daemon.kill();
    daemon.waitForFinished();
}

}  // namespace
}  // namespace iw::file_opener

#include "file_manager_reveal_test.moc"
