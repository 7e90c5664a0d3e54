/*
 * Turns a command line received over a method channel into one queued file open. Calls of another
 * method, arguments that are not text and text without a pair of quotes are answered with null and
 * queue nothing.
 */
#include "channel/window_channel_handler.h"

#include "channel/hand_over_queue.h"
#include "lib_base/alog.h"
#include "method_channels/method_channel.h"

namespace iw::shell {

std::optional<QString> firstQuotedPath(const QString& commandLine) {
    const qsizetype open = commandLine.indexOf(QLatin1Char('"'));
    if (open < 0) return std::nullopt;
    const qsizetype close = commandLine.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) return std::nullopt;
    // In app "/a b" x the quotes stand at 4 and 9, so mid(5, 4) gives /a b. Two adjacent quotes
    // give an empty path, not none.
    return commandLine.mid(open + 1, close - open - 1);
}

WindowChannelHandler::WindowChannelHandler(std::shared_ptr<FileOpener> opener) : opener_(std::move(opener)) {}

void WindowChannelHandler::install() {
    // The handler holds its own share of the opener, so it does not depend on this installer
    // staying alive.
    channels::MethodChannel(QStringLiteral("com.inkwarden/window"))
        .setMethodCallHandler([opener = opener_](channels::MethodCall call) -> QCoro::Task<QVariant> {
            if (call.method != QStringLiteral("receiveFilePath")) co_return QVariant();
            ALog(QStringLiteral("Received file path: ") + logText(call.arguments));
            if (call.arguments.typeId() != QMetaType::QString) co_return QVariant();
            ALog(QStringLiteral(" main() map String"), ALogMode::warning);
            const std::optional<QString> path = firstQuotedPath(call.arguments.toString());
            if (!path) co_return QVariant();
            // Answered at once: the channel takes its next call while this file opens and shows.
            HandOverQueue::instance().add([opener, path = *path] { return opener->openFile(path, std::nullopt); });
            co_return QVariant();
        });
}

}  // namespace iw::shell
