#pragma once
// Pictures of the avatar crop tests, made here: banded pixels by Qt, JPEG files with an EXIF
// orientation block written by libexif, and probes of a result's colour bands.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <libexif/exif-data.h>

#include <cstdlib>
#include <vector>

namespace iw::assistant::test {

// Bands of the colours across (vertical bands, left to right) or down (horizontal bands).
inline QImage bands(QSize size, const std::vector<QColor>& colours, bool across) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int count = static_cast<int>(colours.size());
    for (int i = 0; i < count; ++i) {
        const int from = (across ? size.width() : size.height()) * i / count;
        const int to = (across ? size.width() : size.height()) * (i + 1) / count;
        painter.fillRect(across ? QRect(from, 0, to - from, size.height()) : QRect(0, from, size.width(), to - from), colours[i]);
    }
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// The JPEG of the image with an APP1 block whose orientation tag holds the value.
inline QByteArray jpegWithOrientation(const QImage& image, int orientation) {
    ExifData* exif = exif_data_new();
    exif_data_set_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_data_type(exif, EXIF_DATA_TYPE_COMPRESSED);
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    exif_data_fix(exif);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
    unsigned char* block = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &block, &length);
    exif_data_unref(exif);
    const QByteArray jpeg = encoded(image, "JPEG");
    QByteArray app1("\xff\xe1", 2);
    const unsigned int segment = length + 2;
    app1.append(static_cast<char>(segment >> 8)).append(static_cast<char>(segment & 0xff));
    app1.append(reinterpret_cast<const char*>(block), static_cast<qsizetype>(length));
    std::free(block);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// Whether the pixel is near the colour (JPEG keeps colours only roughly).
inline bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// The colour of each row range, probed a few pixels inside its ends in the middle column.
struct RowBand {
    int first;
    int last;
    QColor colour;
};
inline bool rowsMatch(const QImage& image, const std::vector<RowBand>& expected) {
    const int x = image.width() / 2;
    for (const RowBand& band : expected) {
        for (const int y : {band.first + 4, (band.first + band.last) / 2, band.last - 4})
            if (!near(image.pixel(x, y), band.colour)) return false;
    }
    return true;
}

// The sampling byte of the first component in a baseline JPEG's SOF0 (0x22 for 2 × 2), or -1
// when there is no baseline frame.
inline int baselineLumaSampling(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 12 < jpeg.size();) {
        if (static_cast<unsigned char>(jpeg[i]) != 0xff) return -1;
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        const int length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker == 0xc0) return static_cast<unsigned char>(jpeg[i + 11]);
        if (marker == 0xc2 || marker == 0xda) return -1;
        i += 2 + length;
    }
    return -1;
}

}  // namespace iw::assistant::test
