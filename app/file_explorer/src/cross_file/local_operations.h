#pragma once
// The operations of local entries, on the disk worker through the process's FileSystemOps.

#include "file_explorer/file_entity.h"

namespace iw::file_explorer::local {

QCoro::Task<bool> exists(FileEntity entity);
QCoro::Task<FileStat> stat(FileEntity entity);
QCoro::Task<std::int64_t> length(FileEntity entity);
QCoro::Task<std::vector<FileEntity>> list(FileEntity folder, bool recursive);
QCoro::Task<FileEntity> create(FileEntity entity);
QCoro::Task<FileEntity> remove(FileEntity entity);
QCoro::Task<FileEntity> rename(FileEntity entity, QString newPath);
QCoro::Task<FileEntity> copy(FileEntity entity, QString targetPath);

// The blocking forms, for work already on the disk worker.
FileStat statNow(const QString& path);
// Copies a file onto a name it takes exclusively, after the name check.
void copyFileNow(const QString& from, const QString& to);
// Copies a folder tree to a target that must not exist yet.
void copyDirectoryNow(const QString& from, const QString& to);

}  // namespace iw::file_explorer::local
