#pragma once
// CloudResult: one cloud entry as the sync engine sees it, its path already in record form
// (relative to the sync root, "\" between names). Every field may be absent. A plain value,
// copied between tasks and listeners.

#include <QString>

#include <optional>

namespace iw::file_sync {

struct CloudResult {
    std::optional<QString> serverId;
    std::optional<QString> path;  // record path
    std::optional<QString> name;
    std::optional<QString> md5;  // the content hash the server reports
    std::optional<qint64> size;
    std::optional<bool> isFile;

    // "CloudResult{serverId: 7, path: Note\a.note, name: a.note, md5: null, size: 3, isFile: true}"
    QString toString() const;

    // A copy with each given field replaced (an absent argument keeps the field).
    CloudResult copyWith(std::optional<QString> serverId = {}, std::optional<QString> path = {}, std::optional<QString> name = {},
                         std::optional<QString> md5 = {}, std::optional<qint64> size = {}, std::optional<bool> isFile = {}) const;

    bool operator==(const CloudResult&) const = default;
};

namespace PathCloudResult {
// The entry's place on disk: the sync root joined with its record path. Throws
// SyncRootNotSetError without a root, and IwError when the entry has no path.
QString filePath(const CloudResult& entry);
}  // namespace PathCloudResult

// Whether a cloud entry is to be brought down by a sync: every entry is, present or not.
inline bool needDownloadSyncFile(const std::optional<CloudResult>&) { return true; }

}  // namespace iw::file_sync
