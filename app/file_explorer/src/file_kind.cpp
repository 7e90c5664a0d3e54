/*
 * Sorts a path into note, pdf, image or other by the text after its last dot, ignoring case and
 * without reading the file: "A.PDF" is pdf, "x.note.bak" is other.
 */
#include "file_explorer/file_kind.h"

#include <QFileInfo>
#include <QStringList>

namespace iw::file_explorer {

FileKind fileKindOf(const QString& path) {
    static const QStringList images{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("note")) return FileKind::note;
    if (suffix == QStringLiteral("pdf")) return FileKind::pdf;
    if (images.contains(suffix)) return FileKind::image;
    return FileKind::other;
}

}  // namespace iw::file_explorer
