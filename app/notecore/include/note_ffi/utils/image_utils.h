#pragma once
// The note library's pictures as drawable images. A CNoteImage holds width x height pixels of
// 4 bytes, R, G, B, A in memory, rows top to bottom without gaps; loadImage copies them once
// into an image that owns them, so the record may be released right after.

#include "core/iw_error.h"

#include <notecore/notecore.h>

#include <QImage>

namespace iw {

class NoteImageError : public IwError {
public:
    enum class Kind { InvalidArgument, ConversionFailed };

    NoteImageError(Kind kind, const QString& message) : IwError(message), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

class ImageUtils {
public:
    // Reads pixel, width and height only. 0 pixels give a null image. Throws NoteImageError:
    // InvalidArgument for a negative side or more than 2^60 - 1 pixels, a pixel address that
    // is not a multiple of 4 or a null buffer; ConversionFailed when the copy cannot be made.
    static QImage loadImage(const CNoteImage& record);
};

}  // namespace iw
