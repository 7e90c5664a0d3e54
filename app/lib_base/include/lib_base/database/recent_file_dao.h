#pragma once
// The recent-files access of the app database: the page a file was last shown at, the list of
// recent files, and keys that follow moves. A file's key is its path relative to the sync
// folder (util::getLocalPath) when it lies inside it, else the path unchanged. UI thread only.

#include "lib_base/database/database.h"
#include "lib_base/database/tables/recent.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::db {


class RecentFileDao {
public:
    explicit RecentFileDao(SqlExecutor executor) : executor_(std::move(executor)) {}

    // In one transaction: the key's row gets update_time now, page_no 0 and the page (when
    // given); without a row one is inserted (file name the key's last component, the size).
    // Completes with the rows changed, or the new row's id.
    QCoro::Task<std::int64_t> addLocalRecent(QString path, std::optional<std::int64_t> pageNo = std::nullopt,
                                             std::int64_t size = 0) const;

    // The stored page of the path's key, or none without a row (or without a page).
    QCoro::Task<std::optional<std::int64_t>> getPageNoByPath(QString path) const;
    // Every row, newest update_time first, now and after each change of the table.
    using RowsHandler = std::function<void(const std::vector<RecentFile>& rows)>;
    std::unique_ptr<WatchedQuery> getAllRecentWatched(RowsHandler onRows) const;
    // In one transaction: a row of the new key is deleted, then the old key's row takes it.
    QCoro::Task<> updateRecentPath(QString oldKey, QString newKey) const;
    // In one transaction: the folder's own key and every key below it (the folder and a
    // separator, compared exactly) take the new folder in place of the old; 1.
    QCoro::Task<std::int64_t> updateRecentDir(QString oldKey, QString newKey) const;
    QCoro::Task<> removeRecent(QStringList keys) const;

    static QString keyOf(const QString& path);

private:
    SqlExecutor executor_;
};

}  // namespace iw::db
