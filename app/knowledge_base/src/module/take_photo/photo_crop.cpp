#include "knowledge_base/module/take_photo/photo_crop.h"

#include <QFileInfo>
#include <QImage>

namespace iw::knowledge_base {

// With the window's aspect a = W / H, the picture w x h is cut to ⌊h·a⌋ x h when it is wider
// than the window, else to w x ⌊w/a⌋, centred. Integer arithmetic keeps the floors exact.
QRect windowCrop(const QSize& picture, const QSize& window) {
    const qint64 w = picture.width(), h = picture.height(), W = window.width(), H = window.height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return {};
    if (W * h < w * H) {
        const qint64 width = h * W / H;
        return QRect(static_cast<int>((w - width) / 2), 0, static_cast<int>(width), static_cast<int>(h));
    }
    const qint64 height = w * H / W;
    return QRect(0, static_cast<int>((h - height) / 2), static_cast<int>(w), static_cast<int>(height));
}

QString screenPathOf(const QString& picturePath) {
    const QFileInfo picture(picturePath);
    QString name = picture.fileName();
    const qsizetype jpg = name.indexOf(QStringLiteral(".jpg"));
    if (jpg < 0) return picturePath;
    name.replace(jpg, 4, QStringLiteral("_screen.jpg"));
    return picturePath.left(picturePath.size() - picture.fileName().size()) + name;
}

std::optional<QString> cropToWindow(const QString& picturePath, const QSize& window) {
    const QImage picture(picturePath);
    if (picture.isNull()) return std::nullopt;
    const QRect crop = windowCrop(picture.size(), window);
    if (crop.isEmpty()) return std::nullopt;
    const QString cropPath = screenPathOf(picturePath);
    if (!picture.copy(crop).save(cropPath, "JPEG", 100)) return std::nullopt;
    return cropPath;
}

}  // namespace iw::knowledge_base
