/*
 * Stores preview images as files in the application's cache folder and removes those not used
 * recently. A file's access time records its last use: markThumbnailUsed() renews it and
 * removeStaleThumbnails() compares it with a limit. clearThumbnail() runs that sweep on the disk
 * worker.
 */
#include "file_explorer/thumbnail_cache.h"

#include "lib_base/alog.h"
#include "lib_base/sync_directory/disk_worker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::file_explorer {
namespace {

constexpr std::chrono::hours kUnusedFor{2};

}  // namespace

QString thumbnailFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.thumbnails");
}

// Hashing turns a key of whatever length or characters into a fixed 32-digit file name, and the
// same key always leads to the same path.
QString thumbnailPath(const QString& key) {
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
    return thumbnailFolder() + u'/' + QString::fromLatin1(digest) + QStringLiteral(".png");
}

void markThumbnailUsed(const QString& path) {
    // Sets the access time to now and leaves the modification time as it is.
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        ALog(QStringLiteral("markThumbnailUsed failed ") + path, ALogMode::warning);
}

bool writeThumbnail(const QString& path, const QByteArray& bytes) {
    // The temporary file lies beside the target, so the rename stays on one file system and
    // replaces the old preview in one step.
    QTemporaryFile sibling(path + QStringLiteral(".XXXXXX"));
    if (!sibling.open() || sibling.write(bytes) != bytes.size()) return false;
    sibling.close();
    if (std::rename(QFile::encodeName(sibling.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Earlier returns leave auto-removal on, so a failed write deletes its temporary file.
    sibling.setAutoRemove(false);
    return true;
}

int removeStaleThumbnails(const QString& folder, TimePoint now) {
    // At 12:00 the limit is 10:00: an entry last read at 9:59 goes, one read at exactly 10:00
    // stays.
    const qint64 limitMs = std::chrono::duration_cast<std::chrono::milliseconds>((now - kUnusedFor).time_since_epoch()).count();
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.lastRead().toMSecsSinceEpoch() >= limitMs) continue;
        // A link to a folder is removed as a link; its target's contents are not touched.
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        if (gone) {
            ++removed;
        } else {
            ALog(QStringLiteral("clearThumbnail could not delete ") + entry.filePath(), ALogMode::warning);
        }
    }
    return removed;
}

// Folder and time are determined here, before the worker starts.
QCoro::Task<> clearThumbnail() {
    // Not awaited: start-up goes on while the old previews go.
    disk_worker::onDiskWorker([folder = thumbnailFolder(), now = clock().now()] { return removeStaleThumbnails(folder, now); });
    co_return;
}

}  // namespace iw::file_explorer
