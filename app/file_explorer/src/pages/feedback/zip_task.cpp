/*
 * Packs files, or a whole folder, into a zip on a worker thread. pack makes a fresh temporary
 * folder, collects the entries and lets libzip write the archive on closing; on failure it logs,
 * deletes the folder and gives no path. A returned path belongs to the caller, who ends its life
 * with removeZipCache.
 */
#include "file_explorer/pages/feedback/zip_task.h"

#include "lib_base/alog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <cstdlib>

namespace iw::file_explorer::feedback {
namespace {

constexpr zip_int64_t kWholeFile = -1;
// Ties creation to deletion: removeZipCache deletes only a folder whose name starts with this.
const QString kCachePrefix = QStringLiteral("zip_cache");

struct Entry {
    QString path;
    QString name;
};

// "x.txt", "x(1).txt", … : the first name not taken yet.
QString uniqueName(const QString& baseName, QSet<QString>& taken) {
    // Only the last suffix is split off: a second "a.tar.gz" becomes "a.tar(1).gz", and a second
    // "notes" becomes "notes(1)".
    QString name = baseName;
    const QFileInfo info(baseName);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; taken.contains(name); ++n) name = stem + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + suffix;
    taken.insert(name);
    return name;
}

// A folder takes precedence: when it is set, files and text are ignored.
QList<Entry> entriesOf(const ZipTask& task) {
    QList<Entry> entries;
    if (!task.folder.isEmpty()) {
        const QDir root(task.folder);
        // Links are neither followed nor packed: a link in the log folder carries nothing out.
        QDirIterator it(task.folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The relative path keeps subfolders apart, as in "log/old/a.txt", so equal file names
            // do not clash.
            entries.append({path, QStringLiteral("log/") + root.relativeFilePath(path)});
        }
        return entries;
    }
    // The text keeps its name; the attachments take the names left.
    QSet<QString> taken;
    // Reserved before the attachments are named, so an attached "feedback.txt" becomes
    // "feedback(1).txt" beside the text.
    if (!task.text.isEmpty()) taken.insert(QFileInfo(task.text).fileName());
    for (const QString& path : task.files) entries.append({path, uniqueName(QFileInfo(path).fileName(), taken)});
    if (!task.text.isEmpty()) entries.append({task.text, QFileInfo(task.text).fileName()});
    return entries;
}

// A fresh "zip_cache…" folder, readable by the owner only.
std::optional<QString> makeCacheFolder() {
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + kCachePrefix + QStringLiteral("XXXXXX"));
    // mkdtemp writes the chosen name over the X's in this buffer, which is why the buffer is
    // writable and is read afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return QFile::decodeName(pattern);
}

bool addEntry(zip_t* archive, const Entry& entry) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(entry.path).constData(), 0, kWholeFile);
    if (source == nullptr) return false;
    if (zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        // The archive owns the source once it is added; only after a failed add must it be freed
        // here.
        zip_source_free(source);
        return false;
    }
    return true;
}

std::optional<QString> pack(const ZipTask& task) {
    const std::optional<QString> folder = makeCacheFolder();
    if (!folder) return std::nullopt;
    // With prefix "4" and feedbackId "123" the name starts with "4123_", followed by the local
    // time to the second.
    const QString path = *folder + QLatin1Char('/') + task.prefix + task.feedbackId + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".zip");
    int openError = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    bool ok = archive != nullptr;
    if (ok)
        for (const Entry& entry : entriesOf(task)) ok = ok && addEntry(archive, entry);
    // libzip reads the files only now; an archive with an error is thrown away.
    if (archive != nullptr && (!ok || zip_close(archive) != 0)) {
        // A failed zip_close leaves the archive open, so it still has to be released; after a
        // successful one the handle is gone.
        zip_discard(archive);
        ok = false;
    }
    // libzip writes no file for an archive without entries, so an empty log folder ends here as a
    // failure.
    if (!ok || !QFileInfo::exists(path)) {
        ALog(QStringLiteral("feedback zip failed: ") + task.prefix);
        QDir(*folder).removeRecursively();
        return std::nullopt;
    }
    return path;
}

}  // namespace

QFuture<std::optional<QString>> zipIsolateEntry(ZipTask task) {
    // The task is moved into the closure, so the worker does not depend on the caller's data.
    return QtConcurrent::run([task = std::move(task)] { return pack(task); });
}

// Takes the whole folder along with the zip. A path in any other folder is left alone.
void removeZipCache(const QString& zipPath) {
    const QDir folder = QFileInfo(zipPath).dir();
    if (folder.dirName().startsWith(kCachePrefix)) QDir(folder).removeRecursively();
}

}  // namespace iw::file_explorer::feedback
