/*
 * Builds entities from paths and addresses, marking those inside the local sync folder as cloud
 * entries.
 */
#include "file_explorer/file_entity.h"

#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/path_rules.h"

#include <QFileInfo>

namespace iw::file_explorer {
namespace {

bool insideSyncFolder(const QString& path) {
    const QString root = util::getLocalPath();
    // An empty root means that there is no sync folder, so nothing is inside it.
    return !root.isEmpty() && platformPathRules().isInside(path, root);
}

}  // namespace

QString FileEntity::name() const { return QFileInfo(path).fileName(); }

QString FileEntity::getLocalFile() const { return path; }

bool FileEntity::hasLocalCopy() const { return QFileInfo::exists(getLocalFile()); }

FileEntity FileEntity::fromPath(const QString& path) {
    const QFileInfo info(path);
    // Only an existing file counts as a file; a path that does not exist is taken as a directory.
    return FileEntity{path, !(info.exists() && info.isFile()), insideSyncFolder(path)};
}

std::optional<FileEntity> FileEntity::fromUri(const QUrl& address) {
    if (address.isLocalFile()) return fromPath(address.toLocalFile());
    if (address.scheme() == QStringLiteral("cloud")) {
        // The leading slash is removed before joining: "/docs/a.pdf" becomes "docs/a.pdf" below
        // the sync folder.
        const QString path = platformPathRules().join(util::getLocalPath(), address.path().mid(1));
        FileEntity entity = fromPath(path);
        entity.isCloud = true;
        return entity;
    }
    return std::nullopt;
}

}  // namespace iw::file_explorer
