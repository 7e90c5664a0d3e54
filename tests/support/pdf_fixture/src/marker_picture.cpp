/*
 * Draws a transparent picture with one opaque corner block and saves it as PNG through MuPDF.
 * MuPDF errors stay inside the inner function, which returns a flag and a message; the outer one
 * frees the context and turns a failure into an exception.
 */
#include "pdf_fixture/marker_picture.h"

#include <mupdf/fitz.h>

#include <cstdio>
#include <stdexcept>

namespace iw::test {
namespace {

// The picture under an engine try; no C++ object lives in this frame. The message of a failure
// is copied into error.
bool savePicture(fz_context* ctx, const char* path, MarkerColour colour, bool topLeft, int width, int height,
                 char (&error)[256]) {
    fz_pixmap* volatile pixmap = nullptr;
    volatile bool saved = false;
    fz_try(ctx) {
        // The final 1 asks for an alpha channel, making four bytes per pixel.
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 1);
        // Zeroes colour and alpha, so whatever the block does not cover is transparent.
        fz_clear_pixmap(ctx, pixmap);
        unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        const int blockWidth = width < kMarkerBlockWidth ? width : kMarkerBlockWidth;
        const int blockHeight = height < kMarkerBlockHeight ? height : kMarkerBlockHeight;
        // At 51 x 66 the bottom right block starts at x 41, y 51. A picture 6 wide gets a block 6
        // wide, starting at x 0.
        const int left = topLeft ? 0 : width - blockWidth;
        const int top = topLeft ? 0 : height - blockHeight;
        for (int y = top; y < top + blockHeight; ++y)
            for (int x = left; x < left + blockWidth; ++x) {
                // Rows are stepped by the pixmap's stride rather than by width * 4.
                unsigned char* pixel = samples + y * fz_pixmap_stride(ctx, pixmap) + x * 4;
                pixel[0] = colour.red, pixel[1] = colour.green, pixel[2] = colour.blue, pixel[3] = 255;
            }
        fz_save_pixmap_as_png(ctx, pixmap, path);
        saved = true;
    }
    fz_always(ctx) { fz_drop_pixmap(ctx, pixmap); }
    fz_catch(ctx) { std::snprintf(error, sizeof error, "%s", fz_caught_message(ctx)); }
    return saved;
}

}  // namespace

void writeMarkerPicture(const std::string& path, MarkerColour colour, MarkerCorner corner, int width, int height) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!ctx) throw std::runtime_error("writeMarkerPicture: no MuPDF context");
    char error[256] = {};
    const bool saved = savePicture(ctx, path.c_str(), colour, corner == MarkerCorner::TopLeft, width, height, error);
    fz_drop_context(ctx);
    if (!saved) throw std::runtime_error("writeMarkerPicture: " + path + ": " + error);
}

}  // namespace iw::test
