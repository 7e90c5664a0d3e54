#pragma once
// The JSON backup of file_sync_info that a scan on a fresh database takes sync fields from: the
// newest file of the user's backup folder that is not the running full sync's own, read and
// indexed once per scan on a worker, the first time an entry asks for it.

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::file_sync {

// The fields of one backed-up row that the scan reads.
struct BackupRow {
    QString path;
    QString serverId;
    std::optional<QString> eventType;
    std::optional<QString> lastPath;
    std::optional<QString> deletePath;
    std::optional<std::int64_t> lastSize;
    std::optional<QString> lastMd5;
    std::optional<QString> serverPath;
};

class SyncBackup {
public:
    // rootName: only rows whose path starts with it (case counts) can match.
    explicit SyncBackup(QString rootName) : rootName_(std::move(rootName)) {}

    // <application support>/<user id>/database_backups.
    static QString folder();

    // The first row (in backup order) with a server id whose path equals the relative path but
    // for letter case; none without a usable backup. Throws for a backup that cannot be read
    // or decoded, or that lacks "table_name" or a "data" list.
    QCoro::Task<std::optional<BackupRow>> match(QString relativePath);

private:
    using Index = QHash<QString, BackupRow>;  // by lower-cased path, first row kept
    QCoro::Task<> load();

    QString rootName_;
    bool loaded_ = false;
    std::shared_ptr<const Index> index_;  // none: no usable backup
};

}  // namespace iw::file_sync
