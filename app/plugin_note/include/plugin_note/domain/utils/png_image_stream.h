#pragma once
// The compressed pixels of a PNG file as they are, for a PDF to carry without decoding them: a
// non-interlaced PNG's joined IDAT data is a zlib stream of rows, each led by its PNG filter byte,
// which a PDF image reads through FlateDecode with PNG predictors. Only pictures a PDF image can
// show exactly that way are taken: greyscale, RGB and palette pictures without alpha or a
// transparent colour, not interlaced. Safe on any thread.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace iw::note {

struct PngImageStream {
    QSize size;
    int bitDepth = 0;
    int colours = 0;        // samples per pixel of the rows: 1 (grey or palette index) or 3 (RGB)
    QByteArray palette;     // RGB triples of a palette picture; empty otherwise
    QByteArray compressed;  // the IDAT chunks' data joined
};

// Empty when the bytes are not a whole, undamaged PNG (signature, chunk CRCs, IHDR first, IDAT,
// IEND) or the picture is of a kind the stream cannot be carried for.
std::optional<PngImageStream> readPngImageStream(const QByteArray& file);

}  // namespace iw::note
