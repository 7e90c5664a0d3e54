/*
 * Finds a file name that is not taken yet by counting up a number in brackets; the file is not
 * created, so the name is free only at the moment of the test.
 */
#include <plugin_note/domain/utils/export_paths.h>

#include <plugin_note/common/utils/file_utils.h>

namespace iw::note {

// With `first` 0 the plain name is tried before "(1)"; with 1 the numbers start at once.
QString freeExportPath(const QString& base, const QString& extension, int first) {
    QString path = first == 0 ? base + extension : base + QStringLiteral("(%1)").arg(first) + extension;
    for (int k = first + 1; FileUtils::isFileExistsSync(path); ++k) path = base + QStringLiteral("(%1)").arg(k) + extension;
    return path;
}

QString freeNumberedPath(const QString& path, const QString& extension) {
    if (!FileUtils::isFileExistsSync(path)) return path;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return freeExportPath(dot < 0 ? path : path.left(dot), extension, 1);
}

}  // namespace iw::note
