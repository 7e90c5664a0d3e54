#pragma once
// EntityWatch: tells when an entry changed. A local entry: every change at any depth below it,
// as the inotify layer reports it. A cloud folder: each new list of the records below it (the
// list at the start is not told; a list equal to the last one neither). A cloud file has no
// watch. A local watch that cannot start, or whose folder is deleted or moved away, fails with
// a FileSystemError (ENOENT for a missing folder) and tells no more. UI thread only; changes
// arrive on its event loop.

#include "file_explorer/file_entity.h"

#include <QObject>

#include <exception>
#include <memory>
#include <vector>

namespace iw::db {
class WatchedQuery;
}
namespace iw::dir_watch {
class RawWatchSource;
}

namespace iw::file_explorer {

class EntityWatch : public QObject {
    Q_OBJECT
public:
    ~EntityWatch() override;
    // The entries of a cloud folder's last list; empty for local watches.
    const std::vector<FileEntity>& entities() const { return entities_; }
    // Why the watch ended, or null while it runs.
    std::exception_ptr failure() const { return failure_; }

signals:
    void changed();
    // The watch ended; failure() tells why.
    void failed();

private:
    friend std::unique_ptr<EntityWatch> watch(const FileEntity& entity);
    EntityWatch() = default;

    std::unique_ptr<dir_watch::RawWatchSource> source_;
    std::unique_ptr<db::WatchedQuery> records_;
    std::vector<FileEntity> entities_;
    std::exception_ptr failure_;
};

// Whether local folders can be watched here.
bool isWatchSupported();
std::unique_ptr<EntityWatch> watch(const FileEntity& entity);

}  // namespace iw::file_explorer
