#include "db/sync_backup.h"

#include "new_sync/db/sync_session.h"
#include "new_sync/utils/sync_paths.h"

#include "core/app_paths.h"
#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/local_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <nlohmann/json.hpp>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace iw::file_sync {
namespace {

using Json = nlohmann::json;

class BackupReadError : public IwError {
public:
    using IwError::IwError;
};

std::optional<QString> textField(const Json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<std::int64_t> integerField(const Json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// The files of the folder, newest first (by modification time).
QFileInfoList newestFirst(const QString& folder) {
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return files;
}

struct Decoded {
    std::shared_ptr<const QHash<QString, BackupRow>> index;
    QString error;  // empty when decoded
};

// Runs on a worker: the rows of the backup that may match, by lower-cased path.
Decoded decode(const QString& file, const QString& rootName) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return {nullptr, QStringLiteral("cannot read the backup ") + file};
    const QByteArray bytes = input.readAll();
    Json backup;
    try {
        backup = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception& error) {
        return {nullptr, QStringLiteral("the backup %1 is not JSON: %2").arg(file, QString::fromUtf8(error.what()))};
    }
    if (!backup.is_object() || !backup.contains("table_name") || !backup.contains("data") || !backup["data"].is_array())
        return {nullptr, QStringLiteral("the backup %1 lacks table_name or a data list").arg(file)};
    auto index = std::make_shared<QHash<QString, BackupRow>>();
    for (const Json& row : backup["data"]) {
        if (!row.is_object()) continue;
        const std::optional<QString> serverId = textField(row, "server_id");
        const std::optional<QString> path = textField(row, "path");
        if (!serverId || !path || !atOrBelow(*path, rootName, QLatin1Char('\\'))) continue;
        const QString key = normalizePath(*path).toLower();
        if (index->contains(key)) continue;
        index->insert(key, BackupRow{*path, *serverId, textField(row, "event_type"), textField(row, "last_path"),
                                     textField(row, "delete_path"), integerField(row, "last_size"), textField(row, "last_md5"),
                                     textField(row, "server_path")});
    }
    return {index, {}};
}

}  // namespace

QString SyncBackup::folder() { return applicationSupportDir() + u'/' + util::getUserId() + QStringLiteral("/database_backups"); }

QCoro::Task<> SyncBackup::load() {
    loaded_ = true;
    const QString backups = folder();
    // Futures are made outside co_await expressions: GCC 12 mishandles the temporaries there.
    QFuture<QFileInfoList> listing =
        QtConcurrent::run([backups] { return QFileInfo(backups).isDir() ? newestFirst(backups) : QFileInfoList{}; });
    const QFileInfoList files = co_await listing;
    if (!QFileInfo(backups).isDir()) {
        ALog(QStringLiteral("initFileData Backup dir not exists: ") + backups + QStringLiteral(" json不存在，使用默认初始化"));
        co_return;
    }
    const QString session = currentSyncSessionId;
    for (const QFileInfo& file : files) {
        ALog("进入循环");
        const QString path = file.filePath();
        // An empty session id names no backup.
        if (!session.isEmpty() && path.contains(session)) continue;
        if (!path.endsWith(QLatin1String(".json")) || !path.contains(QLatin1String("file_sync_info"))) continue;
        QFuture<Decoded> decoding = QtConcurrent::run(decode, path, rootName_);
        const Decoded decoded = co_await decoding;
        if (!decoded.error.isEmpty()) throw BackupReadError(decoded.error);
        index_ = decoded.index;
        co_return;
    }
}

QCoro::Task<std::optional<BackupRow>> SyncBackup::match(QString relativePath) {
    if (!loaded_) co_await load();
    if (!index_) co_return std::nullopt;
    const auto found = index_->constFind(normalizePath(relativePath).toLower());
    if (found == index_->constEnd()) co_return std::nullopt;
    ALog(QStringLiteral("匹配文件  ") + found->path);
    co_return *found;
}

}  // namespace iw::file_sync
