#pragma once
// The file browser's entries. An entry inside the user's sync folder (by whole path
// components) is a cloud entry: the file sync keeps it, and its local copy is the file at the
// same place in the folder. Any other path is a local entry.

#include <QString>
#include <QUrl>

#include <optional>

namespace iw::file_explorer {

struct FileEntity {
    QString path;
    bool isDirectory = false;
    bool isCloud = false;

    QString name() const;
    // The local copy of a cloud entry (its path in the sync folder); a local entry's own path.
    QString getLocalFile() const;
    bool hasLocalCopy() const;

    // A file when the path names an existing file, otherwise a folder.
    static FileEntity fromPath(const QString& path);
    // "file:" addresses name the local path; "cloud:" addresses a path relative to the sync
    // folder. Any other address has no entity.
    static std::optional<FileEntity> fromUri(const QUrl& address);

    bool operator==(const FileEntity&) const = default;
};

// The entity of a local or cloud path, as the file browser lists it.
struct SFile {
    static FileEntity fromPath(const QString& path) { return FileEntity::fromPath(path); }
};

}  // namespace iw::file_explorer
