/*
 * Packs the loose log files of earlier days into one zip per day and then deletes the oldest files
 * while the folder is above its size limit. cleanOldLogs drives it: it lists the folder, groups
 * the files by day, packs each day that has no archive yet, and trims last. Both halves ask
 * isToday, so today's files are neither packed nor deleted. A failure on a single file while
 * packing is logged and the rest goes on, while a failure of a whole archive or of trimming is
 * thrown as IwError and ends the run.
 */
#include "lib_base/log_folder_upkeep.h"

#include "lib_base/alog.h"
#include "core/clock.h"
#include "core/iw_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace iw {
namespace {

const QString kArchivePrefix = QStringLiteral("logs_");
const QString kArchiveSuffix = QStringLiteral(".zip");
const QString kDayKeyFormat = QStringLiteral("yyyy-MM-dd");
constexpr zip_int64_t kWholeFile = -1;

bool setModificationTime(const QString& path, std::time_t modified) {
    // The first element is the access time, which UTIME_OMIT leaves as it is; only the
    // modification time changes, to a whole second.
    const timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Empty until a test sets it, and packDay then uses setModificationTime. It is returned by
// reference so that setFileTimeSetterForTests can assign to it.
FileTimeSetter& fileTimeSetter() {
    static FileTimeSetter setter;
    return setter;
}

// Taken from clock() rather than from the system, and turned into a local date, the same zone in
// which the files' modification dates are read.
QDate today() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(now.count()).date();
}

QString archiveName(const QDate& day) { return kArchivePrefix + day.toString(kDayKeyFormat) + kArchiveSuffix; }

// Subfolders are left out, so they are neither packed nor counted towards the size limit.
QFileInfoList filesIn(const QDir& folder) {
    return folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct DayFiles {
    QDate day;
    QFileInfoList files;
};

// The loose files of earlier days, grouped by the local date of their modification time, in
// the order each day first appears.
std::vector<DayFiles> earlierDays(const QFileInfoList& files) {
    std::vector<DayFiles> days;
    for (const QFileInfo& file : files) {
        // Archives must be left out here, or an older day's zip would itself be packed into a new
        // one.
        if (file.filePath().endsWith(kArchiveSuffix) || isToday(file.filePath())) continue;
        const QDate day = file.lastModified().date();
        auto group = std::find_if(days.begin(), days.end(), [&](const DayFiles& d) { return d.day == day; });
        if (group == days.end()) group = days.insert(days.end(), DayFiles{day, {}});
        group->files << file;
    }
    return days;
}

void logAddFailure(const QString& error) { ALog(QStringLiteral("zip add failed: ") + error); }

// Adds one file, deflated, under its file name with its modification time. Returns the error
// text, empty on success.
QString addToArchive(zip_t* archive, const QFileInfo& file) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file.filePath()).constData(), 0, kWholeFile);
    if (source == nullptr) return file.fileName() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, file.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when zip_file_add succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        return file.fileName() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_mtime(archive, entry, file.lastModified().toSecsSinceEpoch(), 0) != 0) {
        // The text is read before zip_delete, which may replace the archive's last error. Deleting
        // the entry keeps the half-prepared file out of the zip, and the day's other files are
        // still written.
        const QString error = file.fileName() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive));
        zip_delete(archive, entry);
        return error;
    }
    return {};
}

// libzip reads the added files only when the archive is closed, so a day's files are deleted
// once its archive is written: a failed archive loses nothing.
void packDay(const QDir& folder, const DayFiles& day) {
    const QString archivePath = folder.filePath(archiveName(day.day));
    int openError = 0;
    // ZIP_EXCL makes the open fail when the archive already exists, so an earlier one is never
    // added to or overwritten.
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (archive == nullptr) {
        // Without an archive there is no handle to ask for the error, so the code is turned into
        // text through a zip_error_t. The text is copied before zip_error_fini releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw IwError(QStringLiteral("Failed to create ") + archivePath + QStringLiteral(": ") + text);
    }
    QFileInfoList packed;
    for (const QFileInfo& file : day.files) {
        const QString error = addToArchive(archive, file);
        if (error.isEmpty())
            packed << file;
        else
            logAddFailure(error);
    }
    if (zip_close(archive) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(archive));
        // A failed zip_close leaves the handle open, so it has to be discarded. The throw comes
        // before the loop that removes the loose files.
        zip_discard(archive);
        throw IwError(QStringLiteral("Failed to write ") + archivePath + QStringLiteral(": ") + text);
    }
    if (packed.isEmpty()) return;  // libzip writes no file for an empty archive
    ::chmod(QFile::encodeName(archivePath).constData(), 0600);  // owner only, as the day's files were

    for (const QFileInfo& file : std::as_const(packed)) {
        QFile loose(file.filePath());
        if (!loose.remove()) logAddFailure(file.fileName() + QStringLiteral(": ") + loose.errorString());
    }
    // The archive is dated to the start of its day because trimToSizeLimit sorts by modification
    // time: Monday's archive, packed on Wednesday, still counts as older than Tuesday's files.
    const std::time_t midnight = day.day.startOfDay().toSecsSinceEpoch();
    const bool timeSet = fileTimeSetter() ? fileTimeSetter()(archivePath, midnight)
                                          : setModificationTime(archivePath, midnight);
    if (!timeSet) throw IwError(std::string("Failed to set file modification time"));
}

// Deletes the oldest files that are not today's while the folder is above the size limit.
void trimToSizeLimit(const QDir& folder) {
    QFileInfoList files = filesIn(folder);
    // Files with equal times keep the name order of filesIn.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified().toMSecsSinceEpoch() < b.lastModified().toMSecsSinceEpoch();
    });
    qint64 total = 0;
    for (const QFileInfo& file : std::as_const(files)) total += file.size();

    // With a total 5 bytes above the limit and oldest files of 3 and 4 bytes, both go: 2 above
    // after the first, 2 below after the second.
    for (qsizetype oldest = 0; total > kLogFolderSizeLimit && oldest < files.size(); ++oldest) {
        const QFileInfo& file = files.at(oldest);
        // Today's files count in the total but are passed over, so the folder can stay above the
        // limit when they alone exceed it.
        if (isToday(file.filePath())) continue;
        QFile doomed(file.filePath());
        if (!doomed.remove())
            throw IwError(QStringLiteral("Failed to delete ") + file.filePath() + QStringLiteral(": ") +
                          doomed.errorString());
        total -= file.size();
    }
}

}  // namespace

void setFileTimeSetterForTests(FileTimeSetter setter) { fileTimeSetter() = std::move(setter); }

bool isToday(const QString& filePath) {
    const QFileInfo file(filePath);
    const QString name = file.fileName();
    if (name.startsWith(kArchivePrefix) && name.endsWith(kArchiveSuffix)) {
        // Never negative, since the prefix and suffix cannot overlap: "logs_.zip" gives 0, an
        // invalid date, and so counts as not today's.
        const qsizetype keyLength = name.size() - kArchivePrefix.size() - kArchiveSuffix.size();
        const QDate day = QDate::fromString(name.sliced(kArchivePrefix.size(), keyLength), kDayKeyFormat);
        return day.isValid() && day == today();
    }
    return file.lastModified().date() == today();
}

void cleanOldLogs(const QString& folderPath) {
    const QDir folder(folderPath);
    if (!folder.exists()) return;
    for (const DayFiles& day : earlierDays(filesIn(folder))) {
        // packDay would throw on an existing archive and keep the later days from being packed.
        // Loose files of such a day stay until trimming reaches them.
        if (QFileInfo::exists(folder.filePath(archiveName(day.day)))) continue;
        packDay(folder, day);
    }
    trimToSizeLimit(folder);
}

}  // namespace iw
