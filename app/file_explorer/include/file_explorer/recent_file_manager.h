#pragma once
// RecentFileManager: the recent files of the current app database (the one registered at each
// call): the list, newest first, and keys that follow the file tab's moves and renames. Keys
// are made from plain paths, relative to the sync folder when inside it. UI thread only.

#include "file_explorer/file_entity.h"

#include "lib_base/database/database.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace iw::file_explorer {

// A row of the list: its key, name, page_no and update time.
struct RecentFile {
    QString id;
    QString fileName;
    std::int64_t pageNo = 0;
    std::int64_t updateTime = 0;
    bool operator==(const RecentFile&) const = default;
};

class RecentFileManager {
public:
    static RecentFileManager& instance();

    // Has no effect: the readers record their pages themselves.
    void add(const QString& path);
    // Every list, now and after each change.
    using ListHandler = std::function<void(const std::vector<RecentFile>& files)>;
    std::unique_ptr<db::WatchedQuery> watch(ListHandler onList) const;
    // The row of the entry (as it was before) follows it to the new path: a folder's rows
    // with it. Returns at once; the work runs on.
    void updatePath(const FileEntity& entity, const QString& newPath) const;
    // updatePath, awaitable.
    QCoro::Task<> updatePathNow(FileEntity entity, QString newPath) const;
    QCoro::Task<> removeIds(QStringList ids) const;

private:
    RecentFileManager() = default;
};

}  // namespace iw::file_explorer
