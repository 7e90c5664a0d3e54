/*
 * Carries a dropped file from a method channel call to the hand-over queue. The first use of the
 * platform instance registers the channel handler, and installing the drop callback is what
 * triggers that here.
 */
#include "channel/file_open_handler.h"

#include "channel/hand_over_queue.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "method_channels/method_channel.h"
#include "ui/home/home_logic.h"

#include <QUrl>
#include <QVariantMap>

namespace iw::shell {

FileOpenHandlerPlatform& FileOpenHandlerPlatform::instance() {
    static MethodChannelFileOpenHandler handler;
    return handler;
}

MethodChannelFileOpenHandler::MethodChannelFileOpenHandler() {
    // The handler captures this, so the object must live as long as calls can arrive; instance()
    // keeps it in a function static.
    channels::MethodChannel(QStringLiteral("file_open_handler"))
        .setMethodCallHandler([this](channels::MethodCall call) -> QCoro::Task<QVariant> {
            if (call.method != QStringLiteral("onFileDropped")) throw channels::MethodNotImplementedError(call.method);
            // Without a listener the call is answered with null before its arguments are checked.
            if (!callback_) co_return QVariant();
            const QVariant address = call.arguments.toMap().value(QStringLiteral("filepath"));
            if (address.typeId() != QMetaType::QString)
                throw channels::PlatformChannelError(QStringLiteral("bad_args"), QStringLiteral("filepath must be text"));
            callback_(address.toString());
            co_return QVariant();
        });
}

void FileOpenHandler::setOnFileDroppedCallback(FileDroppedCallback callback) {
    FileOpenHandlerPlatform::instance().setOnFileDroppedCallback(std::move(callback));
}

QString localPathOfFileAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) throw IwError(QStringLiteral("not a file address: ") + address);
    return url.toLocalFile();
}

void FileDropHandler::install() {
    FileOpenHandler::setOnFileDroppedCallback([](const QString& address) {
        ALog(QStringLiteral(" main() fileOpenHandlerPlugin callback ") + address);
        if (address.isEmpty()) return;
        ALog(QStringLiteral(" main() will open file ") + address, ALogMode::warning);
        // The path is derived inside the turn, so a text that is no file address fails that open
        // and not the channel call.
        HandOverQueue::instance().add([address] { return openNote(localPathOfFileAddress(address)); });
    });
}

}  // namespace iw::shell
