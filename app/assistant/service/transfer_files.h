#pragma once
// The blocking file steps of the transfer tasks, run on a worker and awaited by the UI thread.

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>

namespace iw::assistant {

struct FileDigest {
    std::int64_t length = 0;
    QString md5;  // 32 lower-case hex digits
};

// The file's length and MD5, read in 1 MiB chunks. Throws TransferFileError when unreadable.
QCoro::Task<FileDigest> digestFile(QString path);
// The file's length. Throws TransferFileError when it does not exist.
QCoro::Task<std::int64_t> fileLength(QString path);
// Moves a finished download over its target (fsync, rename, folder fsync). Throws on failure.
QCoro::Task<> putInPlace(QString from, QString to);

}  // namespace iw::assistant
