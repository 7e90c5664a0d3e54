/*
 * Clears away what exports of earlier runs left behind: ".update" files beside the export target
 * and "pdf-" folders in the cache. Age is measured against the start of the program, and folders
 * are also protected by a lock file, which lockExportFolder takes and removeStaleExportFolders
 * tests.
 */
#include <plugin_note/domain/utils/export_leftovers.h>

#include <core/program_start.h>
#include <lib_base/alog.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace iw::note {
namespace {

const QString lockName = QStringLiteral(".export.lock");

bool leftByAnEarlierRun(const QFileInfo& entry) { return entry.lastModified() < programStartTime(); }

}  // namespace

void removeStaleExportSiblings(const QString& exportPath) {
    const QFileInfo target(exportPath);
    const QString base = target.completeBaseName();
    const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    // For "Notes.pdf" this matches "Notes.pdf.update" and "Notes(2).pdf.update", but not
    // "Notes2.pdf.update". Escaping keeps dots and brackets in the name literal.
    const QRegularExpression sibling(QRegularExpression::anchoredPattern(QRegularExpression::escape(base) + QStringLiteral("(\\(\\d+\\))?") +
                                                                         QRegularExpression::escape(suffix + QStringLiteral(".update"))));
    const QFileInfoList entries = target.dir().entryInfoList({QStringLiteral("*.update")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (!sibling.match(entry.fileName()).hasMatch() || !leftByAnEarlierRun(entry)) continue;
        if (!QFile::remove(entry.filePath())) ALog(QStringLiteral("cannot remove the export's leftover ") + entry.filePath(), ALogMode::error);
    }
}

void removeStaleExportFolders(const QString& cache) {
    const QFileInfoList folders = QDir(cache).entryInfoList({QStringLiteral("pdf-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        if (folder.isSymLink() || !leftByAnEarlierRun(folder)) continue;
        QLockFile lock(folder.filePath() + u'/' + lockName);
        lock.setStaleLockTime(0);  // a lock stays valid for as long as its process lives
        // A lock that cannot be taken at once belongs to a running export, so its folder is kept.
        // Without a lock file the age alone decides.
        if (QFileInfo::exists(lock.fileName()) && !lock.tryLock(0)) continue;
        // Gives up the lock just taken, which also closes and removes its file, before the folder
        // is deleted.
        lock.unlock();
        if (!QDir(folder.filePath()).removeRecursively())
            ALog(QStringLiteral("cannot remove the export's leftover ") + folder.filePath(), ALogMode::error);
    }
}

// The caller has to keep the returned object for as long as it uses the folder, because destroying
// it releases the lock. Null means that the lock was not obtained.
std::unique_ptr<QLockFile> lockExportFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + u'/' + lockName);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

}  // namespace iw::note
