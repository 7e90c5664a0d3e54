/*
 * Writes a one-page note with known content: blocks of ink on two layers, a lined background and
 * one stroke. The layers are painted as raw pixels, encoded and added to the file, and the page
 * module then ties their offsets together. appendMainRoadPage can add the page to a builder of the
 * caller's, while writeMainRoadNote puts header, feature module and footer round it.
 */
#include "note_fixture/main_road_note.h"

#include "note_fixture/note_file_builder.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"

#include <string>

namespace iw::test {
namespace {

constexpr unsigned char kTransparent = 0xFF;
constexpr unsigned char kGreyLine = 0xC9;
constexpr unsigned char kHalfInk = 0x80;
constexpr unsigned char kDarkGrey = 0x9D;
constexpr int kStrokePoints = 11;

std::string blankLayer() { return std::string(std::size_t(kMainRoadWidth) * kMainRoadHeight, char(kTransparent)); }

// Both corners belong to the block, so {0, y, kMainRoadWidth - 1, y} is one full row. Nothing is
// clipped: the block must lie within the page.
void paint(std::string& pixels, const PixelBlock& block, unsigned char value) {
    for (int y = block.y0; y <= block.y1; ++y)
        for (int x = block.x0; x <= block.x1; ++x) pixels[std::size_t(y) * kMainRoadWidth + x] = char(value);
}

std::string linedBackground() {
    std::string pixels = blankLayer();
    // The first line is on row 0, and each further one lies kMainRoadGreyRowStep rows lower.
    for (int y = 0; y < kMainRoadHeight; y += kMainRoadGreyRowStep) paint(pixels, {0, y, kMainRoadWidth - 1, y}, kGreyLine);
    return pixels;
}

// A black pen stroke on MAINLAYER along the line between the stroke block's corners.
std::string strokeRecord() {
    StrokeFields stroke;
    stroke.thickness = kMainRoadStrokeThickness;
    stroke.axis = 0;
    // The maxima are in digitizer units like the points, so both must use the same factor.
    stroke.maxX = kMainRoadWidth * kMainRoadDigitizerPerPixel;
    stroke.maxY = kMainRoadHeight * kMainRoadDigitizerPerPixel;
    const PixelBlock& line = kMainRoadStroke;
    for (int index = 0; index < kStrokePoints; ++index) {
        // Multiplying before dividing keeps the steps even in whole numbers, and dividing by
        // kStrokePoints - 1 makes the last point hit the far corner. From 100 to 205, index 5
        // gives 100 + 105 * 5 / 10 = 152.
        const int x = line.x0 + (line.x1 - line.x0) * index / (kStrokePoints - 1);
        const int y = line.y0 + (line.y1 - line.y0) * index / (kStrokePoints - 1);
        stroke.points.push_back({x * kMainRoadDigitizerPerPixel, y * kMainRoadDigitizerPerPixel});
        stroke.pressures.push_back(1000);
        stroke.angles.push_back({0, 0});
        stroke.drawBits.push_back(1);
    }
    stroke.statusValues[2] = 1;  // number in page
    return StrokeRecord(stroke).bytes();
}

}  // namespace

// Returns the offset of the page module, which the caller must enter in the footer. The builder
// needs its header before this call, as the blocks are appended to what it already holds.
std::int32_t appendMainRoadPage(NoteFileBuilder& file, const MainRoadNote& note) {
    std::string main = blankLayer();
    paint(main, kMainRoadInkBlock, note.mainInk);
    // Painted after the ink block, so half ink would win wherever the two overlap.
    paint(main, kMainRoadHalfBlock, kHalfInk);
    std::string layer1 = blankLayer();
    paint(layer1, kMainRoadLayer1Block, kDarkGrey);

    // The stroke block and the layers have to be in the file before the page module, because the
    // module stores their offsets as text.
    const std::int32_t strokes = file.dataBlock(plainTotalPath({strokeRecord()}));
    const std::int32_t mainLayer = file.layerBlock("MAINLAYER", referenceRleEncode(main));
    const std::int32_t layer1Block = file.layerBlock("LAYER1", referenceRleEncode(layer1));
    const std::int32_t background = file.layerBlock("BGLAYER", referenceRleEncode(linedBackground()));
    // LAYER2 and LAYER3 are 0 because no blocks are written for them. The layer order comes from
    // the caller's note, so a test can change it without touching the bitmaps.
    return file.moduleBlock({{"PAGESTYLE", "style_lines"},
                             {"PAGESTYLEMD5", "0"},
                             {"LAYERINFO", "none"},
                             {"LAYERSEQ", note.layerSeq},
                             {"MAINLAYER", std::to_string(mainLayer)},
                             {"LAYER1", std::to_string(layer1Block)},
                             {"LAYER2", "0"},
                             {"LAYER3", "0"},
                             {"BGLAYER", std::to_string(background)},
                             {"TOTALPATH", std::to_string(strokes)},
                             {"PAGEID", "P1"},
                             {"ORIENTATION", "1000"},
                             {"PAGEMACHINETYPE", "KESTREL"}});
}

// The type word and the version come from the note, so the same content can be written under
// different headers.
void writeMainRoadNote(const std::filesystem::path& path, const MainRoadNote& note) {
    NoteFileBuilder file;
    file.header(note.typeWord, note.version);
    const std::int32_t feature =
        file.moduleBlock({{"MODULE_LABEL", "none"}, {"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "KESTREL"}});
    const std::int32_t page = appendMainRoadPage(file, note);
    // The footer lists the feature module and the page, so it comes after both, and the tail takes
    // the footer's result.
    file.tail("tail", file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}}));
    file.writeFile(path);
}

}  // namespace iw::test
