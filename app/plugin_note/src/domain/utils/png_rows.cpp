/*
 * Inflates a PNG's pixel data one row at a time, undoes the row's filter and hands the plain bytes
 * to a callback. Two buffers take turns as the current row and the row above, since three of the
 * filters refer to the latter. The result is true only if the zlib stream holds exactly the
 * expected rows and ends properly.
 */
#include <plugin_note/domain/utils/png_rows.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace iw::note {
namespace {

// PNG filter types, the byte before each row.
enum Filter : unsigned char { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

// Picks the neighbour closest to left + above - aboveLeft, with ties going to left and then to
// above. For 10, 20 and 15 the estimate is 15, so aboveLeft wins. The tie order is part of the PNG
// format; another order would give wrong pixels.
unsigned char paethOf(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Undoes the row's filter in place; previous is the row above, unfiltered (zeros for the first).
bool unfilter(unsigned char filter, unsigned char* row, const unsigned char* previous, qsizetype size, int pixelBytes) {
    switch (filter) {
    case none: return true;
    case sub:
        // The first pixel has no left neighbour and stays as it is. Sums wrap at 256, so 250 + 10
        // gives 4.
        for (qsizetype i = pixelBytes; i < size; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - pixelBytes]);
        return true;
    case up:
        for (qsizetype i = 0; i < size; ++i) row[i] = static_cast<unsigned char>(row[i] + previous[i]);
        return true;
    case average:
        for (qsizetype i = 0; i < size; ++i) {
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
            // The two neighbours are added as int before halving: 200 and 100 give 150, where a
            // byte sum would have wrapped.
            row[i] = static_cast<unsigned char>(row[i] + (left + previous[i]) / 2);
        }
        return true;
    case paeth:
        for (qsizetype i = 0; i < size; ++i) {
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int aboveLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paethOf(left, previous[i], aboveLeft));
        }
        return true;
    default: return false;
    }
}

int samplesPerPixel(const PngImageStream& stream) { return stream.colours + (stream.alpha ? 1 : 0); }

// The bytes of one row, without its filter byte.
qsizetype rowBytes(const PngImageStream& stream) {
    // Counted in qsizetype so that a wide picture does not overflow int. Rows end on a whole byte:
    // 10 pixels of 1 bit take 2 bytes.
    const qsizetype bits = qsizetype{stream.size.width()} * samplesPerPixel(stream) * stream.bitDepth;
    return (bits + 7) / 8;
}

}  // namespace

bool forEachPngRow(const PngImageStream& stream, const PngRow& row) {
    const qsizetype size = rowBytes(stream);
    // Filters work on whole bytes: the bytes of a pixel, at least one.
    const int pixelBytes = std::max(1, samplesPerPixel(stream) * stream.bitDepth / 8);
    // One byte more than the pixels, for the filter type at the front.
    std::vector<unsigned char> current(static_cast<std::size_t>(size) + 1);
    std::vector<unsigned char> previous(static_cast<std::size_t>(size) + 1, 0);
    z_stream inflating{};
    if (inflateInit(&inflating) != Z_OK) return false;
    inflating.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.compressed.constData()));
    inflating.avail_in = static_cast<uInt>(stream.compressed.size());
    bool whole = true;
    int status = Z_OK;
    for (int y = 0; y < stream.size.height() && whole; ++y) {
        inflating.next_out = current.data();
        inflating.avail_out = static_cast<uInt>(current.size());
        while (inflating.avail_out > 0 && status == Z_OK) status = inflate(&inflating, Z_SYNC_FLUSH);
        // The stream may end along with the last row. If it ends earlier, the next row stays
        // unfilled and whole turns false.
        whole = inflating.avail_out == 0 && (status == Z_OK || status == Z_STREAM_END) &&
                unfilter(current[0], current.data() + 1, previous.data() + 1, size, pixelBytes);
        // The callback sees rows before the rest of the stream is checked, so a caller must
        // discard them when the result is false.
        if (whole) row(current.data() + 1);
        // The unfiltered row becomes the row above; the old one is overwritten by the next
        // inflate.
        current.swap(previous);
    }
    // Nothing may follow the last row.
    if (whole && status == Z_OK) {
        // The last row can be full before zlib has read the stream's closing checksum. One spare
        // byte lets it finish, and that byte must stay unused, or there was more pixel data than
        // rows.
        unsigned char extra = 0;
        inflating.next_out = &extra;
        inflating.avail_out = 1;
        status = inflate(&inflating, Z_FINISH);
        whole = status == Z_STREAM_END && inflating.avail_out == 1;
    }
    inflateEnd(&inflating);
    return whole && status == Z_STREAM_END;
}

}  // namespace iw::note
