// The D-Bus reveal on a private session bus of its own (dbus-daemon): ShowItems reaches a
// stand-in file manager with the file's URI; without the service the reveal answers false.

#include "file_opener/file_manager_reveal.h"

#include "test_support/run_task.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

namespace iw::file_opener {
namespace {

class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

TEST(DBusFileManagerReveal, ShowItemsReachesTheFileManagerAndNoServiceIsFalse) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QByteArray address = daemon.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());

    const QString file = QStringLiteral("/home/someone/a b.pdf");
    EXPECT_FALSE(test::runTask(DBusFileManagerReveal().showItem(file))) << "no file manager on the bus";

    StandInFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    EXPECT_TRUE(test::runTask(DBusFileManagerReveal().showItem(file)));
    EXPECT_EQ(manager.shown, QStringList{QUrl::fromLocalFile(file).toString()});
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    daemon.kill();
    daemon.waitForFinished();
}

}  // namespace
}  // namespace iw::file_opener

#include "file_manager_reveal_test.moc"
