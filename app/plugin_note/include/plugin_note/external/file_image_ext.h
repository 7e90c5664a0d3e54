#pragma once
// FileImageExt: the image of a thumbnail file as the page grid shows it. Decoded images are
// kept in one process-wide cache; two providers share an entry only when their files have the
// same path, the same length (read when the provider is made) and the same recorded MD5, so a
// thumbnail rewritten under its old name is decoded anew once its entry records the new MD5
// or its length changed. UI thread.

#include <QImage>
#include <QString>

namespace iw::note {

class FileImageExt {
public:
    FileImageExt(QString path, QString pngMD5);

    const QString& path() const { return path_; }
    qint64 fileSize() const { return fileSize_; }
    const QString& pngMD5() const { return pngMD5_; }

    bool operator==(const FileImageExt& other) const {
        return path_ == other.path_ && fileSize_ == other.fileSize_ && pngMD5_ == other.pngMD5_;
    }

    // The decoded image at scale 1 (null when the file cannot be read), from the cache when
    // an equal provider put it there.
    QImage image() const;

    // For tests: how many cached images there are and how many decodes were made.
    static int cachedCount();
    static int decodeCount();
    static void clearCache();

private:
    QString cacheKey() const;

    QString path_;
    QString pngMD5_;
    qint64 fileSize_;
};

// The hash follows the path only, as equal providers must hash alike.
inline size_t qHash(const FileImageExt& image, size_t seed = 0) { return qHash(image.path(), seed); }

}  // namespace iw::note
