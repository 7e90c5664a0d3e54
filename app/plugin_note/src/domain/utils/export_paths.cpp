#include <plugin_note/domain/utils/export_paths.h>

#include <plugin_note/common/utils/file_utils.h>

namespace iw::note {

QString freeExportPath(const QString& base, const QString& extension) {
    QString path = base + extension;
    for (int k = 1; FileUtils::isFileExistsSync(path); ++k) path = base + QStringLiteral("(%1)").arg(k) + extension;
    return path;
}

}  // namespace iw::note
