/*
 * Asks the file manager over the session bus to show a path. Both public methods go through one
 * helper and differ only in the D-Bus method they name. False, for no bus or an error reply, lets
 * the caller fall back.
 */
#include "file_opener/file_manager_reveal.h"

#include "core/log_sink.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QUrl>
#include <qcoro/qcorodbuspendingcall.h>

namespace iw::file_opener {
namespace {

// True when a file manager on the session bus took the call.
QCoro::Task<bool> askFileManager(QString method, QString path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusPendingCall pending = bus.asyncCall(call);
    // Awaiting the reply leaves the UI thread's event loop running.
    const QDBusMessage reply = co_await pending;
    // A bus without this service also answers with an error message, so that case ends here too.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logToSink(method + QStringLiteral(" failed: ") + reply.errorMessage(), ALogMode::warning);
        co_return false;
    }
    co_return true;
}

}  // namespace

QCoro::Task<bool> DesktopFileManagerReveal::showItem(QString path) { return askFileManager(QStringLiteral("ShowItems"), std::move(path)); }

QCoro::Task<bool> DesktopFileManagerReveal::showFolder(QString folder) {
    return askFileManager(QStringLiteral("ShowFolders"), std::move(folder));
}

}  // namespace iw::file_opener
