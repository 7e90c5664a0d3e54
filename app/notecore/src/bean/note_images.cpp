/*
 * Formats two image records as one line of text; the first shows both the picture's own size and
 * the recorded one.
 */
#include "note_ffi/bean/note_images.h"

namespace iw {

QString NoteLibImage::toString() const {
    return QStringLiteral("NoteImage{image: QImage(%1x%2), height: %3, width: %4}")
        .arg(image.width())
        .arg(image.height())
        .arg(height)
        .arg(width);
}

QString NoteImage::toString() const { return QStringLiteral("NoteImage{ height: %1, width: %2}").arg(height).arg(width); }

}  // namespace iw
