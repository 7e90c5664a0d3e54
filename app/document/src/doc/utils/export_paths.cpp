/*
 * Chooses the paths an export writes to: the user's folder or a private folder under the cache,
 * each with a file name that is not yet taken there.
 */
#include "document/doc/utils/export_paths.h"

#include "lib_base/alog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace iw::document::utils {
namespace {

QString privateFolder(const char* name) {
    const QString folder = QDir(exportCacheDir()).filePath(QString::fromLatin1(name));
    QDir().mkpath(folder);
    // Set on every call, so a folder that already existed is limited to its owner too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

}  // namespace

// Shortens a path in the sync folder to start at userPath. With userPath "u1" and syncFolder
// "Sync", "/data/u1/Sync/a.pdf" is reported as "u1/Sync/a.pdf" with true; other paths come back
// whole with false.
ReportedExport reportedExportPath(const QString& written, const QString& userPath, const QString& syncFolder) {
    if (userPath.isEmpty() || syncFolder.isEmpty() || !written.contains(syncFolder)) return {written, false};
    const qsizetype at = written.indexOf(userPath);
    const QString shown = at < 0 ? written : written.mid(at);
    return {shown, shown.contains(syncFolder)};
}

QString exportCacheDir() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString freeExportName(const QString& folder, const QString& fileName, bool logCandidates) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    QString candidate = dir.filePath(fileName);
    // The number goes before the last dot: if "a.b.pdf" is taken, "a.b(1).pdf" is tried next, then
    // "a.b(2).pdf".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    for (int n = 1; QFileInfo::exists(candidate); ++n) {
        candidate = dir.filePath(stem + u'(' + QString::number(n) + u')' + extension);
        if (logCandidates) ALog(QStringLiteral("exportPath ") + candidate);
    }
    return candidate;
}

// filePickerPath matters only when local is true.
QString getExportPath(const QString& source, const QString& filePickerPath, bool local) {
    const QString folder = local ? filePickerPath : privateFolder(kExportTempFolder);
    return freeExportName(folder, QFileInfo(source).fileName());
}

QString getExportPath2(const QString& source) {
    return freeExportName(privateFolder(kExportSegmentFolder), QFileInfo(source).fileName(), true);
}

QString getExportPath3(const QString& source) {
    return freeExportName(privateFolder(kExportLinkStepFolder), QFileInfo(source).fileName(), true);
}

}  // namespace iw::document::utils
