#pragma once
// A PNG stream (png_image_stream.h) as the picture of a PDF page, without loss. Without alpha
// its compressed rows go in as they are (FlateDecode with PNG predictors, palettes through
// /Indexed). With alpha the rows are unpacked once: the colour samples become a run-length
// coded image and, only when some pixel is not opaque, the alpha samples its soft mask; this
// costs no compression beyond the run-length coding. Safe on any thread.

#include <plugin_note/domain/utils/image_page_pdf.h>
#include <plugin_note/domain/utils/png_image_stream.h>

#include <optional>

namespace iw::note {

// Empty when the rows of a picture with alpha are damaged.
std::optional<PdfPicture> pdfPictureOf(const PngImageStream& stream);

}  // namespace iw::note
