#pragma once
// The operations of cloud entries: their records through DBFileRepository, their local
// counterparts (below the sync root, checked by insideSyncRoot) through the disk worker.

#include "file_explorer/file_entity.h"

namespace iw::file_explorer::cloud {

QCoro::Task<bool> exists(FileEntity entity);
QCoro::Task<FileStat> stat(FileEntity entity);
QCoro::Task<std::int64_t> length(FileEntity entity);
QCoro::Task<std::vector<FileEntity>> list(FileEntity folder, bool recursive);
QCoro::Task<FileEntity> create(FileEntity entity);
QCoro::Task<FileEntity> remove(FileEntity entity);
QCoro::Task<FileEntity> rename(FileEntity entity, QString newPath);
QCoro::Task<FileEntity> copy(FileEntity entity, QString targetPath);
QCoro::Task<bool> hasLocalChange(FileEntity entity);

}  // namespace iw::file_explorer::cloud
