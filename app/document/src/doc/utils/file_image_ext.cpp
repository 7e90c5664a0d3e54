/*
 * Pairs a path with its file's size in bytes, 0 when nothing exists there.
 */
#include "document/doc/utils/file_image_ext.h"

#include <QFileInfo>

namespace iw::document {

FileImageExt FileImageExt::of(const QString& path) {
    const QFileInfo file(path);
    return {.path = path, .size = file.exists() ? file.size() : 0};
}

}  // namespace iw::document
