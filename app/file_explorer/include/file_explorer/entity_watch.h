#pragma once
// EntityWatch: tells when an entry changed. A local entry: every change at any depth below it,
// as the inotify layer reports it. A cloud folder: each new list of the records below it (the
// list at the start is not told; a list equal to the last one neither). A cloud file has no
// watch. UI thread only; changes arrive on its event loop.

#include "file_explorer/file_entity.h"

#include <QObject>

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

signals:
    void changed();

private:
    friend std::unique_ptr<EntityWatch> watch(const FileEntity& entity);
    EntityWatch() = default;

    std::unique_ptr<dir_watch::RawWatchSource> source_;
    std::unique_ptr<db::WatchedQuery> records_;
    std::vector<FileEntity> entities_;
};

// Whether local folders can be watched here.
bool isWatchSupported();
std::unique_ptr<EntityWatch> watch(const FileEntity& entity);

}  // namespace iw::file_explorer
