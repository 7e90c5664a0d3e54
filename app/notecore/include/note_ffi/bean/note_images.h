#pragma once
// Drawable images of the note library's pictures: NoteLibImage as the binding hands it out,
// NoteImage as the data layer keeps it. Both own their pixels.

#include <QImage>
#include <QString>

namespace iw {

struct NoteLibImage {
    QImage image;
    int height = 0;
    int width = 0;

    // "NoteImage{image: QImage(<w>x<h>), height: <h>, width: <w>}", for logs.
    QString toString() const;
};

struct NoteImage {
    QImage image;
    int height = 0;
    int width = 0;

    // "NoteImage{ height: <h>, width: <w>}", for logs.
    QString toString() const;
};

}  // namespace iw
