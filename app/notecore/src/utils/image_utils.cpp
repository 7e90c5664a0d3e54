/*
 * Turns a picture record into a QImage that owns its pixels, after refusing impossible sizes and
 * addresses.
 */
#include "note_ffi/utils/image_utils.h"

#include <cstddef>
#include <cstdint>

namespace iw {

static_assert(offsetof(CNoteImage, pixel) == 0);
static_assert(offsetof(CNoteImageList, items) == 0);

namespace {

// 2^60 - 1, the upper bound named in the range message; four bytes for each pixel still fit in 64
// bits.
constexpr std::int64_t kMaxPixels = (std::int64_t{1} << 60) - 1;

NoteImageError invalid(const char* message) {
    return NoteImageError(NoteImageError::Kind::InvalidArgument, QString::fromLatin1(message));
}

}  // namespace

QImage ImageUtils::loadImage(const CNoteImage& record) {
    // Widened before multiplying: 65536 x 65536 would overflow an int.
    const std::int64_t pixels = std::int64_t{record.width} * record.height;
    // Two negative sides would multiply to a plausible count of a picture that cannot be.
    if (record.width < 0 || record.height < 0 || pixels > kMaxPixels)
        throw invalid("length must be in the range [0, 1152921504606846975].");
    // Comes before the empty check, so a misaligned address is refused even for zero pixels, while
    // null passes on to the checks below.
    if (reinterpret_cast<std::uintptr_t>(record.pixel) % 4 != 0)
        throw invalid("Pointer address must be aligned to a multiple of the element size (4).");
    if (pixels == 0) return {};
    if (!record.pixel) throw invalid("pixel buffer is null");

    const QImage view(reinterpret_cast<const uchar*>(record.pixel), record.width, record.height,
                      qsizetype{record.width} * 4, QImage::Format_RGBA8888);
    // The view only borrows the record's memory; the deep copy lets the record be freed
    // afterwards.
    QImage image = view.copy();
    if (image.isNull())
        throw NoteImageError(NoteImageError::Kind::ConversionFailed,
                             QStringLiteral("The %1 x %2 picture could not be copied").arg(record.width).arg(record.height));
    return image;
}

}  // namespace iw
