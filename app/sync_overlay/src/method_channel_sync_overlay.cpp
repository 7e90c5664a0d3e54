/*
 * Carries the overlay calls over a method channel and decides which platform the process uses.
 * Each method packs its arguments into a map with text keys, sends it through call() and awaits
 * the answer. Methods with a result turn the variant back into a typed value and put a fixed value
 * in place of a null answer. Exceptions are not caught here, so they pass through the awaited
 * tasks to the caller.
 */
#include "sync_overlay/method_channel_sync_overlay.h"

#include <QVariantList>
#include <QVariantMap>

namespace iw::overlay {
namespace {

// Not owned: whoever installs a platform keeps it alive until another one, or nullptr, is
// installed.
SyncOverlayPlatform* installed = nullptr;

QVariantMap pathArgument(const QString& path) { return {{QStringLiteral("path"), path}}; }

}  // namespace

SyncOverlayPlatform& SyncOverlayPlatform::instance() {
    // Built on the first call, even when another platform is installed, and then kept for the rest
    // of the process.
    static MethodChannelSyncOverlay channel;
    return installed ? *installed : channel;
}

void SyncOverlayPlatform::setInstance(SyncOverlayPlatform* platform) { installed = platform; }

// Every call makes its task first and then awaits it: GCC 12 destroys temporaries of a
// co_await expression (arguments included) twice.
QCoro::Task<QVariant> MethodChannelSyncOverlay::call(QString method, QVariant arguments) {
    QCoro::Task<QVariant> answer = channel_.invokeMethod(std::move(method), std::move(arguments));
    co_return co_await std::move(answer);
}

QCoro::Task<bool> MethodChannelSyncOverlay::isSupported() {
    QCoro::Task<QVariant> answer = call(QStringLiteral("isSupported"));
    const QVariant value = co_await std::move(answer);
    co_return !value.isNull() && value.toBool();
}

QCoro::Task<QString> MethodChannelSyncOverlay::getPlatformInfo() {
    QCoro::Task<QVariant> answer = call(QStringLiteral("getPlatformInfo"));
    const QVariant value = co_await std::move(answer);
    co_return value.isNull() ? QStringLiteral("unknown") : value.toString();
}

QCoro::Task<> MethodChannelSyncOverlay::setSyncRoot(QString path) {
    QCoro::Task<QVariant> answer = call(QStringLiteral("setSyncRoot"), pathArgument(path));
    // The answer's value is dropped, but awaiting it makes the caller wait for the plugin and
    // receive its errors.
    co_await std::move(answer);
}

QCoro::Task<std::optional<QString>> MethodChannelSyncOverlay::getSyncRoot() {
    QCoro::Task<QVariant> answer = call(QStringLiteral("getSyncRoot"));
    const QVariant value = co_await std::move(answer);
    // Only a null answer means that no root is set; other values are returned as text.
    co_return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

QCoro::Task<> MethodChannelSyncOverlay::updateFileStatus(QString path, SyncFileStatus status) {
    const QVariantMap arguments{{QStringLiteral("path"), path}, {QStringLiteral("status"), syncFileStatusName(status)}};
    QCoro::Task<QVariant> answer = call(QStringLiteral("updateFileStatus"), arguments);
    co_await std::move(answer);
}

QCoro::Task<> MethodChannelSyncOverlay::updateBatch(StatusBatch statuses) {
    QVariantMap byPath;
    // The path is the map's key, so a later pair replaces an earlier one for the same path: a as
    // syncing, then a as synced, sends only synced.
    for (const auto& [path, status] : statuses) byPath.insert(path, syncFileStatusName(status));
    QCoro::Task<QVariant> answer = call(QStringLiteral("updateBatch"), QVariantMap{{QStringLiteral("statuses"), byPath}});
    co_await std::move(answer);
}

QCoro::Task<SyncFileStatus> MethodChannelSyncOverlay::getFileStatus(QString path) {
    QCoro::Task<QVariant> answer = call(QStringLiteral("getFileStatus"), pathArgument(path));
    const QVariant value = co_await std::move(answer);
    // A null answer becomes an empty text, which is no status name, so it ends as unsynced just
    // like an unknown name.
    co_return syncFileStatusFromName(value.toString()).value_or(SyncFileStatus::unsynced);
}

QCoro::Task<> MethodChannelSyncOverlay::clearAll(QString path) {
    QCoro::Task<QVariant> answer = call(QStringLiteral("clearAll"), pathArgument(path));
    co_await std::move(answer);
}

QCoro::Task<> MethodChannelSyncOverlay::refreshShell(std::optional<QString> path) {
    // Without a path the map is empty; the key is left out rather than sent with a null value.
    QCoro::Task<QVariant> answer = call(QStringLiteral("refreshShell"), path ? pathArgument(*path) : QVariantMap{});
    co_await std::move(answer);
}

QCoro::Task<QString> MethodChannelSyncOverlay::repairOverlayIcons() {
    QCoro::Task<QVariant> answer = call(QStringLiteral("repairOverlayIcons"));
    const QVariant value = co_await std::move(answer);
    co_return value.isNull() ? QStringLiteral("failed") : value.toString();
}

QCoro::Task<QStringList> MethodChannelSyncOverlay::getRecentLogs() {
    QCoro::Task<QVariant> answer = call(QStringLiteral("getRecentLogs"));
    const QVariant value = co_await std::move(answer);
    QStringList lines;
    // A null answer converts to an empty list, so the loop does not run and the result is empty.
    for (const QVariant& line : value.toList()) lines << line.toString();
    co_return lines;
}

}  // namespace iw::overlay
