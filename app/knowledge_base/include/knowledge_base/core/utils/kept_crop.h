#pragma once
// The ink band of a rendered handwriting picture over white, as the knowledge PDF draws it, kept
// beside the picture so a later export decodes the small band instead of the whole page.

#include <QImage>
#include <QString>

namespace iw::knowledge_base {

// The file that keeps the band of the picture at thumbnailPath: in the picture's folder, named
// by the MD5 of its path, size and modification time, so a changed picture gets a new name.
QString keptCropPath(const QString& thumbnailPath);

// The band of the picture (cropImage, over white): read from its kept file when that decodes to
// the picture's width, otherwise cut from the picture and kept, losslessly, through the sibling
// write. A null image when the picture cannot be read. Blocks: runs on a worker.
QImage keptCrop(const QString& thumbnailPath);

}  // namespace iw::knowledge_base
