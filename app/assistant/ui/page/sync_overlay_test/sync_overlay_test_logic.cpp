#include "assistant/ui/page/sync_overlay_test/sync_overlay_test_logic.h"

#include "lib_base/guarded_context.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace iw::assistant {
namespace {

using overlay::SyncFileStatus;
using overlay::syncFileStatusName;

QCoro::Task<std::optional<QString>> systemPicker(SyncOverlayTestLogic::PickKind kind) {
    const QString path = kind == SyncOverlayTestLogic::PickKind::file ? QFileDialog::getOpenFileName()
                                                                      : QFileDialog::getExistingDirectory();
    co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

QString errorTextOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

SyncOverlayTestLogic::SyncOverlayTestLogic(Picker picker) : picker_(picker ? std::move(picker) : Picker(systemPicker)) {}

void SyncOverlayTestLogic::onReady() { startDetached(init()); }

QCoro::Task<> SyncOverlayTestLogic::init() {
    QPointer<SyncOverlayTestLogic> self(this);
    try {
        auto asking = overlay_.isSupported();
        const bool supported = co_await std::move(asking);
        auto info = overlay_.getPlatformInfo();
        const QString platformInfo = co_await std::move(info);
        auto root = overlay_.getSyncRoot();
        const std::optional<QString> syncRoot = co_await std::move(root);
        if (!self) co_return;
        supported_ = supported;
        platformInfo_ = platformInfo;
        syncRoot_ = syncRoot.value_or(QString());
        auto reloading = reloadLogs();
        co_await std::move(reloading);
    } catch (...) {
        if (self) errorText_ = errorTextOf(std::current_exception());
    }
    if (self) emit changed();
}

QCoro::Task<> SyncOverlayTestLogic::reloadLogs() {
    auto reading = overlay_.getRecentLogs();
    logs_ = co_await std::move(reading);
}

QCoro::Task<> SyncOverlayTestLogic::run(std::function<QCoro::Task<>()> action) {
    QPointer<SyncOverlayTestLogic> self(this);
    busy_ = true;
    errorText_.reset();
    emit changed();
    std::exception_ptr failure;
    try {
        auto acting = action();
        co_await std::move(acting);
        if (self) {
            auto reloading = reloadLogs();
            co_await std::move(reloading);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) errorText_ = errorTextOf(failure);
    busy_ = false;
    emit changed();
}

void SyncOverlayTestLogic::appendLocal(const QString& text) { logs_.prepend(QStringLiteral("[local] ") + text); }

QCoro::Task<> SyncOverlayTestLogic::applyStatus(SyncFileStatus status) {
    if (targetPath_.isEmpty()) {
        errorText_ = QStringLiteral("请先选择文件或文件夹");
        emit changed();
        co_return;
    }
    auto running = run([this, status]() -> QCoro::Task<> {
        auto updating = overlay_.updateFileStatus(targetPath_, status);
        co_await std::move(updating);
        currentStatus_ = status;
        appendLocal(QStringLiteral("updateFileStatus: ") + targetPath_ + QStringLiteral(" -> ") + syncFileStatusName(status));
    });
    co_await std::move(running);
}

QCoro::Task<> SyncOverlayTestLogic::clearTargetStatus() {
    auto applying = applyStatus(SyncFileStatus::unsynced);
    co_await std::move(applying);
}

QCoro::Task<> SyncOverlayTestLogic::readStatus() {
    if (targetPath_.isEmpty()) co_return;
    auto running = run([this]() -> QCoro::Task<> {
        auto reading = overlay_.getFileStatus(targetPath_);
        currentStatus_ = co_await std::move(reading);
        appendLocal(QStringLiteral("getFileStatus: ") + targetPath_ + QStringLiteral(" -> ") + syncFileStatusName(currentStatus_));
    });
    co_await std::move(running);
}

QCoro::Task<> SyncOverlayTestLogic::pickTarget(PickKind kind) {
    QPointer<SyncOverlayTestLogic> self(this);
    auto picking = picker_(kind);
    const std::optional<QString> path = co_await std::move(picking);
    if (!self || !path || path->isEmpty()) co_return;
    targetPath_ = *path;
    targetIsFolder_ = kind == PickKind::folder;
    emit changed();
    auto reading = readStatus();
    co_await std::move(reading);
}

QCoro::Task<> SyncOverlayTestLogic::pickFile() {
    auto picking = pickTarget(PickKind::file);
    co_await std::move(picking);
}

QCoro::Task<> SyncOverlayTestLogic::pickFolder() {
    auto picking = pickTarget(PickKind::folder);
    co_await std::move(picking);
}

QCoro::Task<> SyncOverlayTestLogic::pickSyncRoot() {
    QPointer<SyncOverlayTestLogic> self(this);
    auto picking = picker_(PickKind::folder);
    const std::optional<QString> path = co_await std::move(picking);
    if (!self || !path || path->isEmpty()) co_return;
    auto running = run([this, root = *path]() -> QCoro::Task<> {
        auto setting = overlay_.setSyncRoot(root);
        co_await std::move(setting);
        syncRoot_ = root;
        appendLocal(QStringLiteral("setSyncRoot: ") + root);
    });
    co_await std::move(running);
}

QCoro::Task<> SyncOverlayTestLogic::refreshShell() {
    auto running = run([this]() -> QCoro::Task<> {
        const std::optional<QString> path = targetPath_.isEmpty() ? std::nullopt : std::optional<QString>(targetPath_);
        auto refreshing = overlay_.refreshShell(path);
        co_await std::move(refreshing);
        appendLocal(QStringLiteral("refreshShell: ") + (targetPath_.isEmpty() ? syncRoot_ : targetPath_));
    });
    co_await std::move(running);
}

QCoro::Task<> SyncOverlayTestLogic::batchApplyToFolder() {
    const QString folder = syncRoot_.isEmpty() ? targetPath_ : syncRoot_;
    if (folder.isEmpty()) {
        errorText_ = QStringLiteral("请先设置 sync root 或选择文件夹");
        emit changed();
        co_return;
    }
    if (!QFileInfo(folder).isDir()) {
        errorText_ = QStringLiteral("目录不存在: ") + folder;
        emit changed();
        co_return;
    }
    auto running = run([this, folder]() -> QCoro::Task<> {
        if (syncRoot_.isEmpty()) {
            auto setting = overlay_.setSyncRoot(folder);
            co_await std::move(setting);
            syncRoot_ = folder;
        }
        const SyncFileStatus rotation[] = {SyncFileStatus::syncing, SyncFileStatus::synced, SyncFileStatus::failed};
        overlay::StatusBatch batch{{folder, SyncFileStatus::syncing}};
        // Direct entries in listing order, links not followed.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        int counter = 0;
        for (const QFileInfo& entry : entries) batch.append({entry.filePath(), rotation[counter++ % 3]});
        if (batch.size() == 1) errorText_ = QStringLiteral("目录为空，仅设置了文件夹本身的状态");
        auto updating = overlay_.updateBatch(batch);
        co_await std::move(updating);
        appendLocal(QStringLiteral("updateBatch: ") + QString::number(batch.size()) + QStringLiteral(" 项 @ ") + folder);
    });
    co_await std::move(running);
}

}  // namespace iw::assistant
