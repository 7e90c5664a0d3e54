#pragma once
// FileDao: the file browser's queries and writes of the sync-state records. The browser's view
// of the cloud drive is these records; its rename, delete, copy and create become local events
// on them (rename, delete, create), which the sync engine later carries to the cloud. A delete
// never removes a row: it leaves a deletion marker (no path, the old path as delete path).
//
// Paths are record paths ("\" separated). Look-ups that ignore case (the database's LOWER)
// take the record of the exact spelling when one exists, else the only match; several matches
// fail. "Below a folder" is an exact prefix (pathPrefixCondition), never LIKE. UI thread only.

#include "new_sync/db/file_sync_info_dao.h"

#include "core/iw_error.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::file_sync {

// A refused change of the records: the message and the path it names.
class FileRecordError : public IwError {
public:
    FileRecordError(QString message, QString path)
        : IwError(message + QStringLiteral(", path = '") + path + u'\''), message_(std::move(message)), path_(std::move(path)) {}
    const QString& message() const { return message_; }
    const QString& path() const { return path_; }

private:
    QString message_;
    QString path_;
};

// The regular expression (PCRE2, the connection's REGEXP) of the records below folder P: its
// direct children, or with `recursive` everything below; with `self` P itself and everything
// below. A trailing "\" of P is dropped; "" or "." stands for the top level. Every text is
// escaped, so names match themselves.
QString pathRegexp(QString folder, bool recursive, bool self = false);

// The two lists have the same records in the same order (written to the console).
bool listsAreEqual(const SyncRecords& a, const SyncRecords& b);

class FileDao {
public:
    explicit FileDao(db::SqlExecutor executor) : records_(std::move(executor)) {}
    static FileDao current();

    QCoro::Task<std::optional<SyncRecord>> getFileByPath(QString path) const;
    QCoro::Task<std::optional<SyncRecord>> getFileByPathNoCaseSensitive(QString path) const;
    QCoro::Task<SyncRecords> listFiles(QString folder, bool recursive) const;

    // In one transaction: FileRecordError "target file exist ,N" when N's exact record exists,
    // "target parent dir not found" without a record of N's folder; then O's record takes N,
    // now, rename, and is-sync when the folder's is set. A change of letter case only passes.
    QCoro::Task<SyncRecords> renameFile(QString oldPath, QString newPath) const;
    // renameFile for a folder; the records below it take the new prefix and rename, keeping
    // their event times and is-sync.
    QCoro::Task<SyncRecords> renameDir(QString oldPath, QString newPath) const;
    // A new record at the target from the source's ("file not found", "target dir not found");
    // with localCopied it has no server id and the given size.
    QCoro::Task<SyncRecord> copyFile(QString source, QString target, bool localCopied, std::optional<std::int64_t> size) const;
    // A new record ("file already exist"), with folder records for missing parents up to the
    // nearest recorded ancestor, whose is-sync and now then go to every record below it.
    QCoro::Task<SyncRecord> createPath(QString path, bool isFile, std::int64_t length) const;
    // Marks the path's record deleted (not in a transaction); the records changed.
    QCoro::Task<SyncRecords> deleteFile(QString path) const;
    // Marks the folder and everything below it deleted, each keeping its own path as delete
    // path (not in a transaction); the records as they were before.
    QCoro::Task<SyncRecords> deleteDir(QString path) const;
    // The records below the folder (recursive) each time the table changes and they differ from
    // what was passed on before; the state at subscription is not passed on.
    using RecordsHandler = std::function<void(const SyncRecords& records)>;
    std::unique_ptr<db::WatchedQuery> watchFiles(QString folder, RecordsHandler onRecords) const;

private:
    FileSyncInfoDao records_;
};

}  // namespace iw::file_sync
