/*
 * Turns a parsed PNG into the dictionary entries and data of a PDF image. Without alpha the
 * compressed PNG data is reused as it stands, and the PDF reader undoes the row filters. With
 * alpha the rows are inflated, split into colour and alpha and run-length coded, because a PDF
 * image keeps its transparency in a separate mask.
 */
#include <plugin_note/domain/utils/png_pdf_picture.h>

#include <plugin_note/domain/utils/png_rows.h>
#include <plugin_note/domain/utils/run_length.h>

#include <vector>

namespace iw::note {
namespace {

QByteArray samplesEntries(const PngImageStream& stream, const QByteArray& colourSpace, int bitDepth) {
    return "/Width " + QByteArray::number(stream.size.width()) + " /Height " + QByteArray::number(stream.size.height()) +
           " /ColorSpace " + colourSpace + " /BitsPerComponent " + QByteArray::number(bitDepth);
}

QByteArray colourSpaceOf(const PngImageStream& stream) {
    // Indexed takes the highest index rather than the count: a palette of 48 bytes holds 16
    // colours and gives 15.
    if (!stream.palette.isEmpty())
        return "[/Indexed /DeviceRGB " + QByteArray::number(stream.palette.size() / 3 - 1) + " <" + stream.palette.toHex() + ">]";
    return stream.colours == 3 ? "/DeviceRGB" : "/DeviceGray";
}

// Predictor 15 tells the reader that a PNG filter byte precedes each row. Colors, BitsPerComponent
// and Columns must match the picture, or the reader would take the rows at the wrong length.
PdfPicture carried(const PngImageStream& stream) {
    const QByteArray depth = QByteArray::number(stream.bitDepth);
    const QByteArray entries = samplesEntries(stream, colourSpaceOf(stream), stream.bitDepth) +
                               " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " +
                               QByteArray::number(stream.colours) + " /BitsPerComponent " + depth + " /Columns " +
                               QByteArray::number(stream.size.width()) + " >>";
    return {stream.size, {entries, stream.compressed}, std::nullopt};
}

// One row of 8-bit pixels, each its colour samples and then its alpha, into a row of colour
// samples and one of alpha samples; the alpha samples ANDed into opaque.
template <int colours>
void splitRow(const unsigned char* row, int width, unsigned char* colour, unsigned char* alpha, unsigned char& opaque) {
    // ANDing keeps 255 only while each alpha is 255; a single 254 leaves 254 and so marks the
    // picture as not opaque.
    unsigned char all = 255;
    for (int x = 0; x < width; ++x, row += colours + 1) {
        for (int c = 0; c < colours; ++c) *colour++ = row[c];
        *alpha = row[colours];
        all &= *alpha++;
    }
    opaque &= all;
}

std::optional<PdfPicture> unpacked(const PngImageStream& stream) {
    const int width = stream.size.width();
    // Chosen once for the picture, so the pixel loop runs with a fixed sample count.
    const auto split = stream.colours == 3 ? &splitRow<3> : &splitRow<1>;
    std::vector<unsigned char> colourRow(static_cast<std::size_t>(width) * stream.colours);
    std::vector<unsigned char> alphaRow(static_cast<std::size_t>(width));
    QByteArray colour;
    QByteArray alpha;
    unsigned char opaque = 255;
    const bool whole = forEachPngRow(stream, [&](const unsigned char* row) {
        split(row, width, colourRow.data(), alphaRow.data(), opaque);
        // Each row is coded by itself, so a run never crosses into the next row.
        appendRunLength(colour, colourRow.data(), static_cast<qsizetype>(colourRow.size()));
        appendRunLength(alpha, alphaRow.data(), width);
    });
    // Rows may already have been appended when the data turns out damaged; they are dropped with
    // the two buffers.
    if (!whole) return std::nullopt;
    colour += runLengthEnd;
    alpha += runLengthEnd;
    const QByteArray filter = " /Filter /RunLengthDecode";
    PdfPicture picture{stream.size, {samplesEntries(stream, colourSpaceOf(stream), 8) + filter, colour}, std::nullopt};
    // A fully opaque picture goes without a mask, and its coded alpha is thrown away.
    if (opaque != 255) picture.mask = PdfImage{samplesEntries(stream, "/DeviceGray", 8) + filter, alpha};
    return picture;
}

}  // namespace

std::optional<PdfPicture> pdfPictureOf(const PngImageStream& stream) {
    return stream.alpha ? unpacked(stream) : std::optional(carried(stream));
}

}  // namespace iw::note
