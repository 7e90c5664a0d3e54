#include "file_explorer/file_icon.h"

#include "file_explorer/file_kinds.h"

#include <QPainter>
#include <QSvgRenderer>

namespace iw::file_explorer {

QString fileIconAsset(const FileEntity& entity) {
    const auto asset = [](const char* name) { return QStringLiteral(":/file_explorer/assets/images/") + QLatin1String(name); };
    if (entity.isDirectory()) return asset("ic_floder.svg");
    if (isVsk(entity)) return asset("ic_palette.svg");
    if (isNote(entity)) return asset("ic_file_note.svg");
    if (isMupdfSupport(entity)) return asset("ic_file_document.svg");
    if (isTxt(entity)) return asset("ic_file_attachment.svg");
    if (isImage(entity)) return asset("ic_file_picture.svg");
    if (isWord(entity)) return asset("ic_file_word.svg");
    if (isApk(entity)) return asset("ic_file_apk.svg");
    return asset("ic_file_sw.svg");
}

FileIcon::FileIcon(FileEntity entity, int size, QWidget* parent) : QWidget(parent), asset_(fileIconAsset(entity)) {
    setFixedSize(size, size);
}

void FileIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSvgRenderer(asset_).render(&painter, QRectF(rect()));
}

}  // namespace iw::file_explorer
