#include "new_sync/file_manager/db_file_repository.h"

#include "lib_base/console.h"

namespace iw::file_sync {
namespace {

SyncRecord firstOf(const SyncRecords& records) {
    if (records.empty()) throw NoElementError();
    return records.front();
}

}  // namespace

DBFileRepository& DBFileRepository::instance() {
    static DBFileRepository repository;
    return repository;
}

QCoro::Task<SyncRecords> DBFileRepository::listFile(QString folder, bool recursive) const {
    printToStdout(QStringLiteral("listFile ") + folder);
    return FileDao::current().listFiles(std::move(folder), recursive);
}

QCoro::Task<std::optional<SyncRecord>> DBFileRepository::getFile(QString path) const {
    printToStdout(QStringLiteral("getFile file ") + path);
    return FileDao::current().getFileByPathNoCaseSensitive(std::move(path));
}

QCoro::Task<bool> DBFileRepository::exist(QString path, bool isFile) const {
    printToStdout(QStringLiteral("exist file ") + path);
    const std::optional<SyncRecord> record = co_await FileDao::current().getFileByPathNoCaseSensitive(path);
    co_return record && record->isFile == isFile;
}

QCoro::Task<SyncRecord> DBFileRepository::create(QString path, bool isFile, std::int64_t fileLength) const {
    printToStdout(QStringLiteral("create file ") + path);
    return FileDao::current().createPath(std::move(path), isFile, fileLength);
}

QCoro::Task<SyncRecord> DBFileRepository::renameFile(QString oldPath, QString newPath) const {
    const SyncRecords renamed = co_await FileDao::current().renameFile(std::move(oldPath), std::move(newPath));
    co_return firstOf(renamed);
}

QCoro::Task<SyncRecord> DBFileRepository::renameDir(QString oldPath, QString newPath) const {
    const SyncRecords renamed = co_await FileDao::current().renameDir(std::move(oldPath), std::move(newPath));
    co_return firstOf(renamed);
}

QCoro::Task<SyncRecord> DBFileRepository::copyFile(QString source, QString target, bool localCopied,
                                                   std::optional<std::int64_t> size) const {
    printToStdout(QStringLiteral("to file  ") + target);
    return FileDao::current().copyFile(std::move(source), std::move(target), localCopied, size);
}

QCoro::Task<SyncRecord> DBFileRepository::deleteFile(QString path) const {
    const SyncRecords deleted = co_await FileDao::current().deleteFile(std::move(path));
    co_return firstOf(deleted);
}

QCoro::Task<SyncRecord> DBFileRepository::deleteDir(QString path) const {
    const SyncRecords deleted = co_await FileDao::current().deleteDir(std::move(path));
    co_return firstOf(deleted);
}

std::unique_ptr<db::WatchedQuery> DBFileRepository::watchFile(QString folder, FileDao::RecordsHandler onRecords) const {
    return FileDao::current().watchFiles(std::move(folder), std::move(onRecords));
}

}  // namespace iw::file_sync
