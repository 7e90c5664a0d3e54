/*
 * Builds a note in the older layout, where pages are zlib-packed 16-bit pixels. Each page's data
 * block comes before the module that stores its offset, and the footer follows the last module.
 * The pattern functions supply known pixels: legacyPatternPixels fills a page from
 * legacyPatternValue, which a test can also ask for a single pixel.
 */
#include "note_fixture/legacy_note.h"

#include "note_fixture/note_file_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace iw::test {

// The pattern is made of cells 7 rows high and 5 columns wide, whose values shift by one from cell
// to cell. Row 14, column 10 gives (2 + 2) % 7 = 4, so 0x1234.
std::uint16_t legacyPatternValue(int row, int column) {
    static constexpr std::uint16_t kValues[] = {0x0000, 0x2104, 0xE1E2, 0xFFFF, 0x1234, 0xFFFF, 0xE1E2};
    return kValues[(row / 7 + column / 5) % 7];
}

std::string legacyPatternPixels() {
    std::string pixels(static_cast<std::size_t>(kLegacyRows) * kLegacyColumns * 2, '\0');
    std::size_t at = 0;
    for (int row = 0; row < kLegacyRows; ++row) {
        for (int column = 0; column < kLegacyColumns; ++column) {
            const std::uint16_t value = legacyPatternValue(row, column);
            // Low byte first whatever the machine's byte order: 0x2104 is stored as 04 21.
            pixels[at++] = static_cast<char>(value & 0xFF);
            pixels[at++] = static_cast<char>(value >> 8);
        }
    }
    return pixels;
}

namespace {

std::string zlibCompress(const std::string& bytes) {
    // compressBound gives the largest size the packed bytes can need. compress2 then sets length
    // to the size used, and the resize below cuts off the rest.
    uLongf length = compressBound(bytes.size());
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("compress2 failed");
    packed.resize(length);
    return packed;
}

}  // namespace

std::string buildLegacyNote(const LegacyNotePlan& plan) {
    NoteFileBuilder file;
    file.rawBytes(plan.version);
    NoteFileBuilder::OffsetItems footer;
    for (const LegacyPagePlan& page : plan.pages) {
        std::int32_t data = 0;
        // The override is stored as given and wins over pixels, so a test can supply data that
        // doesn't unpack. With neither, DATA is 0.
        if (!page.packedOverride.empty()) data = file.dataBlock(page.packedOverride);
        else if (!page.pixels.empty()) data = file.dataBlock(zlibCompress(page.pixels));
        NoteFileBuilder::TextItems items = {{"PAGE", std::to_string(page.pageNumber)},
                                            {"TYPE", "NOTE"},
                                            {"STYLE", "style_white"},
                                            {"PROTOCOL", "ZLIB"},
                                            {"DATA", std::to_string(data)}};
        // FIVESTAR is repeated, once per star, so the items must stay a list and not become a map.
        for (const std::string& star : page.fiveStars) items.emplace_back("FIVESTAR", star);
        // All pages share the footer key "PAGE"; the page number is only in the module.
        footer.emplace_back("PAGE", file.moduleBlock(items));
    }
    footer.emplace_back("FILE_FEATURE", file.moduleBlock({{"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "N5"}}));
    const std::int32_t footerOffset = file.footer(footer);
    // The file ends with the footer's offset as a bare 32-bit word.
    file.rawBytes(int32Bytes(footerOffset));
    return file.bytes();
}

}  // namespace iw::test
