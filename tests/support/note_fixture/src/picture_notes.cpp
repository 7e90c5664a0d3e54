/*
 * Writes three kinds of note to disk for picture output: one with paper backgrounds and a cover,
 * one of two pages with marks only, and one with a single title. Each writer fills a
 * NoteFileBuilder from header to tail, writing layers and other data first so that page blocks can
 * hold their offsets, and then saves it. The small helpers paint blocks into one-byte-per-pixel
 * layers, which are run-length encoded before they are stored.
 */
#include "note_fixture/picture_notes.h"

#include "note_fixture/annotation_blocks.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/png_bytes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace iw::test {
namespace {

constexpr unsigned char kBlank = 0xFF;
constexpr char kCurrentVersion[] = "IW_FILE_VER_20260016";

std::string pixels(int width, int height, unsigned char value = kBlank) {
    return std::string(std::size_t(width) * std::size_t(height), char(value));
}

// Both corners of the block are included. Nothing is clipped, so the block must lie inside the
// layer.
void paint(std::string& layer, int width, const PixelBlock& block, unsigned char value) {
    for (int y = block.y0; y <= block.y1; ++y)
        for (int x = block.x0; x <= block.x1; ++x) layer[std::size_t(y) * width + x] = char(value);
}

std::string linedBackground() {
    std::string layer = pixels(kMainRoadWidth, kMainRoadHeight);
    for (int y = 0; y < kMainRoadHeight; y += kMainRoadGreyRowStep)
        paint(layer, kMainRoadWidth, {0, y, kMainRoadWidth - 1, y}, 0xC9);
    return layer;
}

std::int32_t featureBlock(NoteFileBuilder& file, const std::string& model) {
    return file.moduleBlock({{"MODULE_LABEL", "none"}, {"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", model}});
}

// Layers 1 to 3 and the strokes are fixed at 0, so a page built from these items has at most a
// main layer and a background.
NoteFileBuilder::TextItems pageItems(const std::string& style, const std::string& digest, const std::string& layers,
                                     std::int32_t mainLayer, std::int32_t background, int orientation,
                                     const std::string& pageId) {
    return {{"PAGESTYLE", style},
            {"PAGESTYLEMD5", digest},
            {"LAYERINFO", "none"},
            {"LAYERSEQ", layers},
            {"MAINLAYER", std::to_string(mainLayer)},
            {"LAYER1", "0"},
            {"LAYER2", "0"},
            {"LAYER3", "0"},
            {"BGLAYER", std::to_string(background)},
            {"TOTALPATH", "0"},
            {"PAGEID", pageId},
            {"ORIENTATION", std::to_string(orientation)},
            {"PAGEMACHINETYPE", "KESTREL"}};
}

}  // namespace

std::string userPaperPng() {
    std::vector<std::uint16_t> samples(std::size_t(kUserPaperWidth) * kUserPaperHeight, kUserPaperGrey);
    // A full-width band of grey 40 across the paper, so that a turned or shifted picture can be
    // told from an upright one.
    for (int y = kUserPaperBand.y0; y <= kUserPaperBand.y1; ++y)
        std::fill_n(samples.begin() + std::ptrdiff_t(y) * kUserPaperWidth, kUserPaperWidth, std::uint16_t(40));
    return pngBytes(kUserPaperWidth, kUserPaperHeight, PngColour::Grey, 8, samples);
}

std::string coverPng() {
    std::vector<std::uint16_t> samples;
    samples.reserve(std::size_t(kCoverWidth) * kCoverHeight * 3);
    for (int y = 0; y < kCoverHeight; ++y)
        for (int x = 0; x < kCoverWidth; ++x) {
            // Red above, blue below. With an odd height the middle row is blue, as the division
            // rounds down: for height 5, rows 0 and 1 are red.
            const bool top = y < kCoverHeight / 2;
            samples.insert(samples.end(), {std::uint16_t(top ? 255 : 0), 0, std::uint16_t(top ? 0 : 255)});
        }
    return pngBytes(kCoverWidth, kCoverHeight, PngColour::Rgb, 8, samples);
}

void writePicturesNote(const std::filesystem::path& path, const PicturesNote& note) {
    NoteFileBuilder file;
    file.header("note", kCurrentVersion);
    const std::int32_t feature = featureBlock(file, "KESTREL");
    const std::int32_t page1 = appendMainRoadPage(file);

    const std::string paper = userPaperPng();
    const std::int32_t style = file.dataBlock(paper);
    std::string landscapeInk = pixels(kUserPaperWidth, kUserPaperHeight);
    paint(landscapeInk, kUserPaperWidth, kLandscapeInkBlock, 0x00);
    // The order in which the two layerBlock arguments run is up to the compiler, so either layer
    // may come first in the file. The items stay right, as each carries its own returned offset.
    // The paper is stored here a second time, apart from the style block above.
    const std::int32_t page2 = file.moduleBlock(pageItems(
        "user_paper", note.userDigest, "MAINLAYER,BGLAYER", file.layerBlock("MAINLAYER", referenceRleEncode(landscapeInk)),
        file.layerBlock("BGLAYER", paper), 1090, "P2"));

    const std::int32_t lines = file.layerBlock("BGLAYER", referenceRleEncode(linedBackground()));
    // Pages 3 and 4 share one background block. They differ in that page 3 has digest "0" and a
    // LAYERSEQ of "nolayer", while page 4 has an empty digest and lists BGLAYER.
    const std::int32_t page3 = file.moduleBlock(pageItems("style_lines", "0", "nolayer", 0, lines, 1000, "P3"));
    const std::int32_t page4 = file.moduleBlock(pageItems("style_lines", "", "BGLAYER", 0, lines, 1000, "P4"));

    NoteFileBuilder::OffsetItems footer{{"FILE_FEATURE", feature}, {"PAGE1", page1}, {"PAGE2", page2},
                                        {"PAGE3", page3}, {"PAGE4", page4}};
    // A digest of "0" (or none) leaves the name alone.
    const bool plainName = note.userDigest.empty() || note.userDigest == "0";
    // Any other digest is joined on directly: "abc" gives "STYLE_user_paperabc".
    footer.emplace_back("STYLE_user_paper" + (plainName ? std::string() : note.userDigest), style);
    // The key decides whether there is a cover at all. Without bytes of its own it gets the
    // two-colour one from coverPng.
    if (!note.coverKey.empty())
        footer.emplace_back(note.coverKey, file.dataBlock(note.coverBytes.empty() ? coverPng() : note.coverBytes));
    file.tail("tail", file.footer(footer));
    file.writeFile(path);
}

void writeMarkNote(const std::filesystem::path& path, const MarkNote& note) {
    NoteFileBuilder file;
    file.header("mark", note.version);
    NoteFileBuilder::TextItems featureItems{{"MODULE_LABEL", "none"}, {"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", note.model}};
    // The data block must be in the file before the feature block that quotes its offset.
    if (!note.highlightInfo.empty())
        featureItems.emplace_back("HIGHLIGHTINFO", std::to_string(file.base64Block(note.highlightInfo)));
    const std::int32_t feature = file.moduleBlock(featureItems);
    // A null entry marks a page without ink; both loops below test for it.
    const PixelBlock* const inkBlocks[] = {&kMarkInkBlock, note.inkOnSecondPage ? &kMarkSecondPageInkBlock : nullptr};
    std::int32_t layers[2] = {};
    std::int32_t strokes[2] = {};
    for (int page = 0; page < 2; ++page) {
        std::string bitmap = pixels(kMainRoadWidth, kMainRoadHeight);
        const PixelBlock* block = inkBlocks[page];
        if (block) {
            paint(bitmap, kMainRoadWidth, *block, 0x00);
            // The ink is a stroke too, which the library's emptiness check reads.
            strokes[page] = file.dataBlock(
                plainTotalPath({StrokeRecord(lineStroke({{block->x0, block->y0}, {block->x1, block->y1}}, 1)).bytes()}));
        }
        // Drops the second half of the pixels before encoding, so the stream itself is well formed
        // but decodes to half a page. Page 2 always keeps its full length.
        if (page == 0 && note.halfStream) bitmap.resize(bitmap.size() / 2);
        // Written for a blank page too, so both pages have a real MAINLAYER offset.
        layers[page] = file.layerBlock("MAINLAYER", referenceRleEncode(bitmap));
    }
    NoteFileBuilder::OffsetItems footer{{"FILE_FEATURE", feature}};
    for (int page = 1; page <= 2; ++page) {
        NoteFileBuilder::TextItems items{{"LAYERSEQ", "MAINLAYER"},
                                         {"MAINLAYER", std::to_string(layers[page - 1])},
                                         {"PAGEID", "M" + std::to_string(page)},
                                         {"ORIENTATION", "1000"}};
        if (note.pageMachineType) items.emplace_back("PAGEMACHINETYPE", note.model);
        // A page without ink lacks the key entirely, rather than holding a 0.
        if (inkBlocks[page - 1]) items.emplace_back("TOTALPATH", std::to_string(strokes[page - 1]));
        footer.emplace_back("PAGE" + std::to_string(page), file.moduleBlock(items));
    }
    file.tail("tail", file.footer(footer));
    file.writeFile(path);
}

// A pattern of cells 3 wide and 2 high in the top left 200 by 200 pixels: (4, 0) is blank, since 1
// + 0 is odd, and (4, 2) is ink. It depends on page coordinates alone, so a cut-out title matches
// the same area of a whole page.
unsigned char titlePageValue(int x, int y) {
    const bool inked = x < 200 && y < 200 && (x / 3 + y / 2) % 2 == 0;
    return inked ? 0x00 : kBlank;
}

void writeTitleNote(const std::filesystem::path& path, const TitleNote& note) {
    NoteFileBuilder file;
    file.header("note", note.version);
    const std::int32_t feature = featureBlock(file, "KESTREL");
    const std::int32_t page = file.moduleBlock(pageItems("style_white", "0", "MAINLAYER", 0, 0, 1000, "P1"));

    std::string bitmap;
    std::vector<int> rect;
    // Splits at commas. The last piece has no comma after it, so min puts its end at the text's
    // end, and start then passes the size and stops the loop. Empty text still gives one piece,
    // which atoi reads as 0.
    for (std::size_t start = 0; start <= note.rect.size();) {
        const std::size_t comma = std::min(note.rect.find(',', start), note.rect.size());
        rect.push_back(std::atoi(note.rect.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    // Exactly four numbers from here on: "10,20" becomes 10, 20, 0, 0, and a fifth number is cut
    // off.
    rect.resize(4, 0);
    // Comparing as text works because the versions share a prefix and a digit count. Below this
    // version the bitmap covers the whole page; from it onwards, only the title's rectangle.
    if (note.version < std::string("IW_FILE_VER_20230014")) {
        bitmap = pixels(kMainRoadWidth, kMainRoadHeight);
        for (int y = 0; y < kMainRoadHeight; ++y)
            for (int x = 0; x < kMainRoadWidth; ++x) bitmap[std::size_t(y) * kMainRoadWidth + x] = char(titlePageValue(x, y));
    } else {
        // Width and height are clamped at 0, so a negative size gives no pixels. Rectangle
        // "0,0,6,2" gives two rows, each with three inked pixels and three blank ones.
        for (int y = 0; y < std::max(rect[3], 0); ++y)
            for (int x = 0; x < std::max(rect[2], 0); ++x) bitmap += char(titlePageValue(rect[0] + x, rect[1] + y));
    }
    auto items = titleItems();
    // The text goes in as given, even if it is malformed; only the numbers parsed above are padded
    // and clamped.
    setItem(items, "TITLERECT", note.rect);
    setItem(items, "TITLERECTORI", note.rect);
    // An empty bitmap is passed on as an empty string, not encoded, so that titleBlock writes no
    // data block.
    const std::int32_t title = file.titleBlock(items, bitmap.empty() ? std::string() : referenceRleEncode(bitmap));
    file.tail("tail", file.footer({{"FILE_FEATURE", feature},
                                   {"PAGE1", page},
                                   {titleKey(1, std::max(rect[1], 0), std::max(rect[0], 0), rect[3], rect[2]), title}}));
    file.writeFile(path);
}

}  // namespace iw::test
