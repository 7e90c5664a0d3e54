#pragma once
// The band of a handwriting picture that holds its ink, for the knowledge PDF export, and the
// decoding of photos.

#include <QImage>
#include <QString>

namespace iw::knowledge_base {

// The full-width rows from the first inked row (alpha above 0; moved up to at most H - 110)
// down to the last one, at least 100 rows high when the ink spans fewer than 110; a picture
// without ink gives its top 100 rows. Kept inside the image.
QImage cropImage(const QImage& image);

// The picture drawn over white: opaque RGB32 of the same size.
QImage overWhite(const QImage& image);

// The photo file decoded and turned upright by its orientation tag; a null image when it cannot
// be read. Blocks: photos are decoded on a worker.
QImage decodedPhoto(const QString& path);

}  // namespace iw::knowledge_base
