/*
 * Loads an image file through a cache shared by the whole process, so that equal path, size and
 * MD5 decode once while the entry lasts.
 */
#include <plugin_note/external/file_image_ext.h>

#include <QCache>
#include <QFileInfo>

namespace iw::note {
namespace {

// Enough for the thumbnails of a few screens of a long note.
constexpr int cachedImages = 400;

QCache<QString, QImage>& imageCache() {
    static QCache<QString, QImage> cache(cachedImages);
    return cache;
}

int decodes = 0;

}  // namespace

FileImageExt::FileImageExt(QString path, QString pngMD5)
    : path_(std::move(path)), pngMD5_(std::move(pngMD5)), fileSize_(QFileInfo(path_).size()) {}

QString FileImageExt::cacheKey() const {
    // The size is the one read at construction; a file changed later needs a new object to get a
    // new key.
    return path_ + QLatin1Char('\n') + QString::number(fileSize_) + QLatin1Char('\n') + pngMD5_;
}

QImage FileImageExt::image() const {
    const QString key = cacheKey();
    if (const QImage* cached = imageCache().object(key)) return *cached;
    ++decodes;
    QImage decoded(path_);
    // The cache owns the copy and may evict it; callers hold their own QImage sharing the pixels.
    imageCache().insert(key, new QImage(decoded));
    return decoded;
}

int FileImageExt::cachedCount() { return imageCache().count(); }
int FileImageExt::decodeCount() { return decodes; }
void FileImageExt::clearCache() { imageCache().clear(); }

}  // namespace iw::note
