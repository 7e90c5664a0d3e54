#include "database/backup_retention.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace iw::db {
namespace {

// The sync a backup belongs to: its name without ".json" and without the "_start" or "_end"
// of a full sync, so both files of one sync share it.
QString syncOf(const QString& fileName) {
    QString name = fileName.chopped(5);
    for (const QLatin1String end : {QLatin1String("_start"), QLatin1String("_end")})
        if (name.endsWith(end)) return name.chopped(end.size());
    return name;
}

struct Sync {
    QFileInfoList files;
    QDateTime newest;
};

}  // namespace

QStringList pruneBackups(const QString& folder, TimePoint now, const BackupRetention& rule) {
    QHash<QString, Sync> byName;
    const QFileInfoList backups = QDir(folder).entryInfoList({QStringLiteral("file_sync_info*.json")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : backups) {
        Sync& sync = byName[syncOf(file.fileName())];
        sync.files.append(file);
        sync.newest = std::max(sync.newest, file.lastModified());
    }
    std::vector<std::pair<QString, Sync>> syncs(byName.keyValueBegin(), byName.keyValueEnd());
    std::sort(syncs.begin(), syncs.end(), [](const auto& a, const auto& b) {
        return a.second.newest != b.second.newest ? a.second.newest > b.second.newest : a.first > b.first;
    });
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const QDateTime oldestKept = QDateTime::fromMSecsSinceEpoch((sinceEpoch - rule.youngerThan).count());
    QStringList unremoved;
    for (std::size_t i = static_cast<std::size_t>(std::max(rule.syncs, 0)); i < syncs.size(); ++i) {
        for (const QFileInfo& file : syncs[i].second.files) {
            if (file.lastModified() > oldestKept) continue;
            if (!QFile::remove(file.filePath()) && QFileInfo::exists(file.filePath())) unremoved.append(file.filePath());
        }
    }
    return unremoved;
}

}  // namespace iw::db
