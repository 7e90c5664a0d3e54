#pragma once
// The compressed pixels of a PNG file as they are: a non-interlaced PNG's joined IDAT data is a
// zlib stream of rows, each led by its PNG filter byte. Without alpha a PDF image reads it as it
// is, through FlateDecode with PNG predictors; with alpha its rows are unpacked (png_rows.h).
// Taken: greyscale, RGB and palette pictures without a transparent colour, and greyscale and RGB
// with 8-bit alpha; none interlaced. Safe on any thread.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace iw::note {

struct PngImageStream {
    QSize size;
    int bitDepth = 0;
    int colours = 0;        // colour samples per pixel: 1 (grey or palette index) or 3 (RGB)
    bool alpha = false;     // each pixel ends with an alpha sample
    QByteArray palette;     // RGB triples of a palette picture; empty otherwise
    QByteArray compressed;  // the IDAT chunks' data joined
};

// Empty when the bytes are not a whole, undamaged PNG (signature, chunk CRCs, IHDR first, IDAT,
// IEND) or the picture is of another kind.
std::optional<PngImageStream> readPngImageStream(const QByteArray& file);

}  // namespace iw::note
