// Library pictures as drawable images: one copy of the RGBA bytes, and the argument checks.

#include "note_ffi/utils/image_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace iw {
namespace {

// Returns the message of the error and checks its kind on the way. A record that loads gives "no
// error", so a missing refusal shows up as a plain text mismatch.
std::string errorOf(const CNoteImage& record, NoteImageError::Kind expectedKind) {
    try {
        ImageUtils::loadImage(record);
    } catch (const NoteImageError& error) {
        EXPECT_EQ(error.kind(), expectedKind);
        return error.what();
    }
    return "no error";
}

TEST(ImageUtils, APageSizedRecordIsCopiedOnceAndOutlivesTheRecord) {
    constexpr int kWidth = 1404, kHeight = 1872;
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(bytes));
    // Neighbouring bytes differ, so swapped channels are noticed: the first pixel is 3, 10, 17, 24
    // and the last is 231, 238, 245, 252.
    for (std::size_t i = 0; i < bytes; ++i) pixels[i] = static_cast<unsigned char>(i * 7 + 3);
    // Both corners are saved now because the buffer is gone by the time they are compared.
    const unsigned char first[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    const unsigned char last[4] = {pixels[bytes - 4], pixels[bytes - 3], pixels[bytes - 2], pixels[bytes - 1]};

    CNoteImage record{};
    record.pixel = reinterpret_cast<uint32_t*>(pixels);
    record.width = kWidth;
    record.height = kHeight;
    record.status = 1;
    const QImage image = ImageUtils::loadImage(record);
    // Wiped before it is freed, so an image still sharing this memory would show zeros and not
    // leftovers that happen to match.
    std::memset(pixels, 0, bytes);
    std::free(pixels);

    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(first[0], first[1], first[2], first[3]));
    // The far corner also depends on the row length, which the first pixel does not.
    EXPECT_EQ(image.pixelColor(kWidth - 1, kHeight - 1), QColor(last[0], last[1], last[2], last[3]));
}

TEST(ImageUtils, RefusalsNameTheirCause) {
    // Exactly the 16 bytes of a 2 x 2 picture; the alignment guarantees that buffer + 2 is
    // misaligned.
    alignas(4) unsigned char buffer[16] = {};
    struct Row {
        const char* name;
        std::function<void(CNoteImage&)> change;
        NoteImageError::Kind kind;
        std::string message;
    };
    const std::string range = "length must be in the range [0, 1152921504606846975].";
    const std::vector<Row> rows = {
        {"pixel address 2 past a multiple of 4", [&](CNoteImage& r) { r.pixel = reinterpret_cast<uint32_t*>(buffer + 2); },
         NoteImageError::Kind::InvalidArgument, "Pointer address must be aligned to a multiple of the element size (4)."},
        {"height -1", [](CNoteImage& r) { r.height = -1; }, NoteImageError::Kind::InvalidArgument, range},
        {"both sides negative", [](CNoteImage& r) { r.width = r.height = -2; }, NoteImageError::Kind::InvalidArgument, range},
        {"null pixels", [](CNoteImage& r) { r.pixel = nullptr; }, NoteImageError::Kind::InvalidArgument, "pixel buffer is null"},
    };
    for (const Row& row : rows) {
        // Each row starts from a fresh, valid record and spoils it in one way, so a refusal can
        // only come from that change.
        CNoteImage record{};
        record.pixel = reinterpret_cast<uint32_t*>(buffer);
        record.width = 2;
        record.height = 2;
        row.change(record);
        EXPECT_EQ(errorOf(record, row.kind), row.message) << row.name;
    }
}

// The null pixel pointer is no error here, because a count of zero returns before the null check.
TEST(ImageUtils, NoPixelsGiveANullImage) {
    CNoteImage record{};
    EXPECT_TRUE(ImageUtils::loadImage(record).isNull());
}

}  // namespace
}  // namespace iw
