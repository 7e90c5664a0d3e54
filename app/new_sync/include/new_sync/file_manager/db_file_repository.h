#pragma once
// DBFileRepository: what the file browser calls to read and change the sync-state records. No
// state; every call makes a FileDao over the app database registered at that moment, so calls
// after a change of user reach the new user's database. Calls that answer the first record of
// a list fail with NoElementError when the list is empty. UI thread only.

#include "new_sync/file_manager/file_dao.h"

namespace iw::file_sync {

class NoElementError : public IwError {
public:
    NoElementError() : IwError(std::string("Bad state: No element")) {}
};

class DBFileRepository {
public:
    static DBFileRepository& instance();

    QCoro::Task<SyncRecords> listFile(QString folder, bool recursive) const;
    QCoro::Task<std::optional<SyncRecord>> getFile(QString path) const;
    // A record of the path exists (case ignored) and is a file exactly when isFile.
    QCoro::Task<bool> exist(QString path, bool isFile) const;
    QCoro::Task<SyncRecord> create(QString path, bool isFile, std::int64_t fileLength = 0) const;
    QCoro::Task<SyncRecord> renameFile(QString oldPath, QString newPath) const;
    QCoro::Task<SyncRecord> renameDir(QString oldPath, QString newPath) const;
    QCoro::Task<SyncRecord> copyFile(QString source, QString target, bool localCopied, std::optional<std::int64_t> size) const;
    QCoro::Task<SyncRecord> deleteFile(QString path) const;
    QCoro::Task<SyncRecord> deleteDir(QString path) const;
    std::unique_ptr<db::WatchedQuery> watchFile(QString folder, FileDao::RecordsHandler onRecords) const;

private:
    DBFileRepository() = default;
};

}  // namespace iw::file_sync
