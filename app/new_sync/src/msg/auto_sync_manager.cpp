#include "new_sync/msg/auto_sync_manager.h"

#include "new_sync/msg/message_bean.h"
#include "new_sync/msg/pushed_cloud_changes.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/net/socket_status_sink.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

#include <QDir>

namespace iw::file_sync {
namespace {

const QString serverMessageEvent = QStringLiteral("ServerMessage");

bool isSingleFileType(const QString& type) {
    static const QStringList types{QStringLiteral("DOWNLOADFILE"), QStringLiteral("ADDFOLDER"),   QStringLiteral("MODIFYFILE"),
                                   QStringLiteral("MODIFYFOLDER"), QStringLiteral("DELETEFILE"),  QStringLiteral("DELETEFOLDER"),
                                   QStringLiteral("MOVEFILE"),     QStringLiteral("MOVEFOLDER"),  QStringLiteral("UPLOADFILE")};
    return types.contains(type);
}

QString joined(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool underARoot(const std::optional<QString>& path) {
    return path && !QDir::isAbsolutePath(*path) && containerInSelectedDir(*path);
}

// The record path of a pushed cloud path; none for a path outside the cloud's roots, which the
// root rule below then judges like any path outside the six folders.
std::optional<QString> localPathOf(const QString& folder, const QString& name) {
    try {
        return normalizePath(cloud_paths::cloudPath2PlatformPath(joined(folder, name)));
    } catch (const SyncException&) {
        return std::nullopt;
    }
}

}  // namespace

AutoSyncManager::AutoSyncManager(AutoSyncOwner& owner, Broadcast<SyncRecord>& localChanges,
                                 sync_base::PushSocketClient& client)
    : owner_(owner), localChanges_(localChanges), client_(client), socketManager_(serverMessageEvent, client) {}

void AutoSyncManager::init() {
    if (isOpen_) return;
    ALog(QStringLiteral("init ======================"));
    if (!socketListener_) {
        socketListener_ = std::make_shared<sync_base::SocketIoListener>(sync_base::SocketIoListener{
            .onStateChange = [this](int state) { onStateChange(state); },
            .onError =
                [](const sync_base::SocketError& error) {
                    const QString text = std::holds_alternative<sync_base::SocketMessageException>(error)
                                             ? std::get<sync_base::SocketMessageException>(error).toString()
                                             : QString::fromStdString(std::get<nlohmann::ordered_json>(error).dump());
                    ALog(QStringLiteral("socket error: ") + text, ALogMode::error);
                },
            .onData = [this](const std::optional<nlohmann::ordered_json>& data) { _handleServerMessage(data); },
        });
    }
    socketManager_.addListener(socketListener_);
    connect();
    isOpen_ = true;
}

void AutoSyncManager::connect() {
    ALog(QStringLiteral("connect ======================"));
    socketManager_.on();
}

void AutoSyncManager::ensureConnected() {
    if (!isOpen_ || client_.isConnected()) return;
    ALog(QStringLiteral("AutoSyncManager ensureConnected - reconnect"));
    connect();
}

void AutoSyncManager::close() {
    if (!isOpen_) return;
    isOpen_ = false;
    startSyncCount_ = 0;
    disConnect();
    socketManager_.removeListener(socketListener_);
}

void AutoSyncManager::disConnect() {
    ALog(QStringLiteral("disConnect action"));
    socketManager_.off();
}

void AutoSyncManager::onStateChange(int state) {
    ALog(QStringLiteral("onStateChange: %1").arg(state));
    if (state == SocketManagerClient::disconnected) {
        localEvents_.reset();
    } else if (state == SocketManagerClient::connected) {
        showSocketStatus(SocketStatus::connectSuccess);
        startSyncCount_ = 0;
        owner_.startFullSync();
        if (!localEvents_) localEvents_ = localChanges_.listen([this](const SyncRecord& record) { owner_.onFromLocal(record); });
    }
}

void AutoSyncManager::_handleServerMessage(const std::optional<nlohmann::ordered_json>& data) {
    ALog(QStringLiteral("_handleServerMessage"));
    if (!data || !data->is_array()) return;
    QList<MessageBean> messages;
    try {
        for (const nlohmann::ordered_json& element : *data) messages.append(MessageBean::fromJson(element));
    } catch (const std::exception& error) {
        ALog(QStringLiteral("_handleServerMessage: unreadable batch: ") + QString::fromUtf8(error.what()), ALogMode::warning);
        return;
    }
    for (const MessageBean& message : messages) {
        if (message.messageType == QLatin1String("STARTSYNC")) {
            ALog(QStringLiteral("全量重试次数:%1").arg(startSyncCount_));
            if (startSyncCount_ > 4) continue;
            ++startSyncCount_;
            owner_.startFullSync();
            return;
        }
        try {
            handleMessage(message);
        } catch (const std::exception& error) {
            // One unreadable message does not cost the pushes after it.
            ALog(QStringLiteral("_handleServerMessage: message skipped: ") + QString::fromUtf8(error.what()), ALogMode::warning);
        }
    }
}

bool AutoSyncManager::handleMessage(const MessageBean& message) {
    if (!message.id) return false;
    const QString id = QString::number(*message.id);
    if (!message.originalPath) throw SyncException(ErrorCode::PATH_ILLEGAL, std::nullopt, QStringLiteral("no originalPath"));
    const std::optional<QString> oldPath = localPathOf(*message.originalPath, message.originalName.value_or(QString()));
    const bool moved = message.newPath || message.newName;
    const std::optional<QString> newPath =
        moved ? localPathOf(message.newPath.value_or(QString()), message.newName.value_or(QString())) : std::nullopt;
    QStringList touched;
    for (const std::optional<QString>& path : {oldPath, newPath}) {
        if (path) touched.append(*path);
    }
    pushedCloudChanges().add(id, touched);
    if (!underARoot(oldPath) && moved && !underARoot(newPath)) return false;

    const QString type = message.messageType.value_or(QString());
    if (type == QLatin1String("COPYFILE") || type == QLatin1String("COPYFOLDER")) {
        if (!message.newId || message.newId->isEmpty() || !newPath || newPath->isEmpty()) return false;
        owner_.onFromCloudCopy(id, *message.newId, *newPath);
        return true;
    }
    if (!isSingleFileType(type)) return false;
    owner_.onFromCloud(id);
    return true;
}

}  // namespace iw::file_sync
