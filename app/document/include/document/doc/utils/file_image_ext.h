#pragma once
// The image source of mark picture files: the file read at scale 1, with the file's size in
// bytes recorded when the source is made. Two are equal when path and size are, so a picture
// rewritten with another size is loaded anew.

#include <QImage>
#include <QString>

namespace iw::document {

struct FileImageExt {
    QString path;
    qint64 size = 0;
    double scale = 1;

    // Records the file's size now (0 when it does not exist).
    static FileImageExt of(const QString& path);
    QImage load() const { return QImage(path); }

    bool operator==(const FileImageExt& other) const { return path == other.path && size == other.size; }
};

}  // namespace iw::document
