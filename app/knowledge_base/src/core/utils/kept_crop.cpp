#include "knowledge_base/core/utils/kept_crop.h"

#include "knowledge_base/core/utils/image_util.h"
#include "knowledge_base/core/utils/log.h"

#include "core/durable_file.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace iw::knowledge_base {
namespace {

// The kept band, or a null image when it is missing, damaged or not of the picture's width (a
// file written by hand or cut short); the picture's own header gives its size.
QImage readKept(const QString& cropPath, const QString& thumbnailPath) {
    if (!QFileInfo::exists(cropPath)) return {};
    const QSize picture = QImageReader(thumbnailPath).size();
    QImageReader reader(cropPath, "PNG");
    const QImage crop = reader.read();
    if (crop.isNull() || crop.width() != picture.width() || crop.height() > picture.height()) return {};
    return crop;
}

void keep(const QImage& crop, const QString& cropPath) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 80 is zlib's fastest level: the band is cut once and read by every later export.
    const QString failure = crop.save(&buffer, "PNG", 80) ? replaceFileDurably(cropPath, bytes) : QStringLiteral("cannot encode");
    if (!failure.isEmpty()) logd(QStringLiteral("keptCrop cannot keep ") + cropPath + u' ' + failure);
}

}  // namespace

QString keptCropPath(const QString& thumbnailPath) {
    const QFileInfo info(thumbnailPath);
    const QString text = info.absoluteFilePath() + u'-' + QString::number(info.size()) + u'-' +
                         QString::number(info.lastModified().toMSecsSinceEpoch());
    return info.dir().filePath(QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()) +
                               QStringLiteral(".crop.png"));
}

QImage keptCrop(const QString& thumbnailPath) {
    const QString cropPath = keptCropPath(thumbnailPath);
    if (QImage kept = readKept(cropPath, thumbnailPath); !kept.isNull()) return kept;
    QImage image;
    if (!image.load(thumbnailPath, "PNG") || image.isNull()) return {};
    QImage crop = overWhite(cropImage(image));
    keep(crop, cropPath);
    return crop;
}

}  // namespace iw::knowledge_base
