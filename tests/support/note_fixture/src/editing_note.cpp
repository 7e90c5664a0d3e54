/*
 * Builds a whole note in memory from a plan, together with the strokes that mark titles and links
 * in it. For every page the data blocks go in first, then the layer modules that store their
 * offsets, then the page module that stores the offsets of those, and the footer comes last. The
 * offsets of title and link blocks are also kept page by page in the result. The stroke functions
 * share lineStroke, which turns pixels into digitizer units.
 */
#include "note_fixture/editing_note.h"

#include "note_fixture/annotation_blocks.h"
#include "note_fixture/rle_stream_builder.h"

namespace iw::test {
namespace {

// Strokes are stored in digitizer units, ten to a pixel: a page 1404 pixels wide has maxX 14040.
constexpr int kDigitizerPerPixel = 10;

// The order is x, y, width, height, as markingStroke and the footer keys below use the four
// values.
std::string rectText(const RectValues& rect) {
    return std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," + std::to_string(rect[2]) + "," +
           std::to_string(rect[3]);
}

// Returns the module's offset for the page module to store. A bitmap of 0 stands for a layer
// without a bitmap block, as BGLAYER has here.
std::int32_t layerModule(NoteFileBuilder& file, const std::string& name, std::int32_t bitmap) {
    return file.moduleBlock({{"LAYERTYPE", "NOTE"}, {"LAYERPROTOCOL", "MORVO_RLE"}, {"LAYERNAME", name},
                             {"LAYERPATH", "0"}, {"LAYERBITMAP", std::to_string(bitmap)},
                             {"LAYERVECTORGRAPH", "0"}, {"LAYERRECOGN", "0"}});
}

// A small bitmap of a title or link record.
std::string recordBitmap(const RectValues& rect) {
    RleStreamBuilder stream;
    // One run of 0xFF covers the whole rect. A side below 1 counts as 1, so the run is never
    // empty: a rect 0 wide and 5 high gives 5 pixels. The sides are widened before the
    // multiplication so that it can't overflow an int.
    stream.run(0xFF, std::uint64_t(std::max(rect[2], 1)) * std::uint64_t(std::max(rect[3], 1)));
    return stream.bytes();
}

// The stroke has two points, the upper-left and lower-right corners of the rect. {10, 20, 30, 40}
// gives the pixels (10, 20) and (40, 60), stored as (100, 200) and (400, 600).
StrokeFields markingStroke(const RectValues& rect, int number, std::vector<std::int32_t> controlNums,
                           std::int32_t kind) {
    StrokeFields stroke = lineStroke({{rect[0], rect[1]}, {rect[0] + rect[2], rect[1] + rect[3]}}, number);
    stroke.trailType = kind;
    stroke.kindInfo = markingKindText(rect);
    stroke.controlNums = std::move(controlNums);
    return stroke;
}

}  // namespace

// Just the orientations 1090 and 1270 swap the sides; other values give an upright page. Models
// other than "HERON" get the smaller size, so "HERON" with 1090 is 2560 x 1920 and an unknown
// model with 1000 is 1404 x 1872.
std::array<int, 2> editingPageSize(const std::string& model, int orientation) {
    const bool large = model == "HERON";
    const int shortSide = large ? 1920 : 1404;
    const int longSide = large ? 2560 : 1872;
    const bool landscape = orientation == 1090 || orientation == 1270;
    return landscape ? std::array{longSide, shortSide} : std::array{shortSide, longSide};
}

EditingNote buildEditingNote(const EditingNotePlan& plan) {
    EditingNote note;
    NoteFileBuilder& file = note.file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t feature = file.moduleBlock({{"MODULE_LABEL", "none"},
                                                   {"FILE_TYPE", "NOTE"},
                                                   {"APPLY_EQUIPMENT", plan.model},
                                                   {"FINALOPERATION_PAGE", "1"},
                                                   {"FILE_ID", "F-editing"}});
    NoteFileBuilder::OffsetItems footer = {{"FILE_FEATURE", feature}};
    // DIRTY is a plain number among the footer's offsets, and the key is left out altogether when
    // the plan has no value for it.
    if (plan.dirty) footer.emplace_back("DIRTY", *plan.dirty);
    for (std::size_t index = 0; index < plan.pages.size(); ++index) {
        const EditingPage& page = plan.pages[index];
        const int number = int(index) + 1;
        const auto [width, height] = editingPageSize(page.model, page.orientation);
        // An empty mainLayer means a blank page of the right size. A given one is encoded as it
        // is, without a check against width times height.
        const std::string pixels =
            page.mainLayer.empty() ? std::string(std::size_t(width) * std::size_t(height), char(0xFF)) : page.mainLayer;
        // A page without strokes stores 0 as TOTALPATH and gets no block, which differs from a
        // block with a count of 0.
        const std::int32_t strokes = page.strokes.empty() ? 0 : file.dataBlock(plainTotalPath(page.strokes));
        const std::int32_t mainLayer = layerModule(file, "MAINLAYER", file.dataBlock(referenceRleEncode(pixels)));
        const std::int32_t background = layerModule(file, "BGLAYER", 0);
        const std::int32_t pageBlock = file.moduleBlock({{"PAGESTYLE", "style_white"},
                                                         {"PAGESTYLEMD5", "0"},
                                                         {"LAYERINFO", "none"},
                                                         {"LAYERSEQ", page.layerSeq},
                                                         {"MAINLAYER", std::to_string(mainLayer)},
                                                         {"LAYER1", "0"},
                                                         {"LAYER2", "0"},
                                                         {"LAYER3", "0"},
                                                         {"BGLAYER", std::to_string(background)},
                                                         {"TOTALPATH", std::to_string(strokes)},
                                                         {"PAGEID", "P" + std::to_string(number)},
                                                         {"ORIENTATION", std::to_string(page.orientation)},
                                                         {"PAGEMACHINETYPE", page.model}});
        footer.emplace_back("PAGE" + std::to_string(number), pageBlock);
        // Each page gets its own list even when it has no titles or links, so titleBlocks[i] and
        // linkBlocks[i] belong to plan.pages[i].
        note.titleBlocks.emplace_back();
        note.linkBlocks.emplace_back();
        for (const RectValues& rect : page.titles) {
            auto title = titleItems();
            setItem(title, "TITLERECT", rectText(rect));
            setItem(title, "TITLERECTORI", rectText(rect));
            note.titleBlocks.back().push_back(file.titleBlock(title, recordBitmap(rect)));
            // The rect's values are passed as y, x, height, width. Two titles with the same rect
            // on one page get the same key, and both entries stay in the footer.
            footer.emplace_back(titleKey(number, rect[1], rect[0], rect[3], rect[2]), note.titleBlocks.back().back());
        }
        for (const RectValues& rect : page.links) {
            auto link = linkItems();
            setItem(link, "LINKRECT", rectText(rect));
            setItem(link, "LINKRECTORI", rectText(rect));
            note.linkBlocks.back().push_back(file.linkBlock(link, recordBitmap(rect)));
            footer.emplace_back(linkOutKey(number, rect[1], rect[0], rect[3], rect[2]), note.linkBlocks.back().back());
        }
    }
    // The footer names the offsets of the blocks above, so it can be written only after the last
    // of them.
    file.tail("tail", file.footer(footer));
    return note;
}

// The points are pixels, while maxX and maxY are digitizer units and pageWidth and pageHeight are
// pixels again. Pressures, angles and draw bits get one entry per point, so the four lists stay
// equally long.
StrokeFields lineStroke(const std::vector<std::array<int, 2>>& points, int number, int width, int height) {
    StrokeFields stroke;
    stroke.thickness = 300;
    stroke.axis = 0;
    stroke.maxX = width * kDigitizerPerPixel;
    stroke.maxY = height * kDigitizerPerPixel;
    stroke.pageWidth = width;
    stroke.pageHeight = height;
    for (const auto& point : points) {
        stroke.points.push_back({point[0] * kDigitizerPerPixel, point[1] * kDigitizerPerPixel});
        stroke.pressures.push_back(1000);
        stroke.angles.push_back({0, 0});
        stroke.drawBits.push_back(1);
    }
    // Index 2 of the status values is the stroke's number in the page.
    stroke.statusValues[2] = number;
    return stroke;
}

// Fourteen parts, each followed by a comma, so the text ends with one. Parts 4 and 5, counted from
// 0, hold the rect in base64, which hides the commas between its numbers.
std::string markingKindText(const RectValues& rect) {
    std::string text;
    for (int part = 0; part < 14; ++part)
        text += (part == 4 || part == 5 ? base64Text(rectText(rect)) : std::string("none")) + ",";
    return text;
}

// Title and link marks are built alike and differ only in the trailType passed on.
StrokeFields titleMarkingStroke(const RectValues& rect, int number, std::vector<std::int32_t> controlNums) {
    return markingStroke(rect, number, std::move(controlNums), 1000000);
}

StrokeFields linkMarkingStroke(const RectValues& rect, int number, std::vector<std::int32_t> controlNums) {
    return markingStroke(rect, number, std::move(controlNums), 20000000);
}

// Each record follows its length word, with no count in front as plainTotalPath has. No records
// give an empty string.
std::string temporaryStrokeFile(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += int32Bytes(std::int32_t(record.size())) + record;
    return bytes;
}

// Item 2 is the list of points. Its count word becomes -1 while the points stay in place, so the
// record keeps its full size and only the count is wrong.
std::string corruptStrokeRecord() {
    StrokeRecord record(lineStroke({{10, 10}, {20, 20}}, 1));
    record.setWord(2, -1);
    return record.bytes();
}

}  // namespace iw::test
