#pragma once
// The recent-files access of the app database, as far as recording the page a file was last
// shown at. A file's key is its path relative to the sync folder (util::getLocalPath) when it
// lies inside it, else the path unchanged. UI thread only.

#include "lib_base/database/database.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace iw::db {

class RecentFileDao {
public:
    explicit RecentFileDao(SqlExecutor executor) : executor_(std::move(executor)) {}

    // In one transaction: the key's row gets update_time now, page_no 0 and the page (when
    // given); without a row one is inserted (file name the key's last component, the size).
    // Completes with the rows changed, or the new row's id.
    QCoro::Task<std::int64_t> addLocalRecent(QString path, std::optional<std::int64_t> pageNo = std::nullopt,
                                             std::int64_t size = 0) const;

    static QString keyOf(const QString& path);

private:
    SqlExecutor executor_;
};

}  // namespace iw::db
