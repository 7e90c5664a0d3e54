#include "file_opener/file_manager_reveal.h"

#include "core/log_sink.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QUrl>
#include <qcoro/qcorodbuspendingcall.h>

namespace iw::file_opener {
namespace {

FileManagerReveal* installed = nullptr;

}  // namespace

QCoro::Task<bool> DBusFileManagerReveal::showItem(QString path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusPendingCall pending = bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logToSink(QStringLiteral("ShowItems failed: ") + reply.errorMessage(), ALogMode::warning);
        co_return false;
    }
    co_return true;
}

FileManagerReveal& fileManagerReveal() {
    static DBusFileManagerReveal system;
    return installed ? *installed : system;
}

void setFileManagerReveal(FileManagerReveal* reveal) { installed = reveal; }

}  // namespace iw::file_opener
