#pragma once
// Notes for the editing context: pages with given strokes, title and outgoing-link records at
// given rectangles and a blank or given MAINLAYER; the marking strokes that stand for titles and
// links in a page's stroke list; and the caller's temporary stroke files.
//
//     EditingNotePlan plan;
//     plan.pages.resize(1);
//     plan.pages[0].titles = {{400, 800, 960, 128}};
//     plan.pages[0].strokes = {StrokeRecord(titleMarkingStroke({400, 800, 960, 128}, 1, {})).bytes()};
//     buildEditingNote(plan).file.writeFile(path);

#include "note_fixture/note_file_builder.h"
#include "note_fixture/stroke_record_builder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iw::test {

using RectValues = std::array<int, 4>;  // x, y, width, height

struct EditingPage {
    std::vector<std::string> strokes;  // stroke records of the TOTALPATH block; none: no block
    std::vector<RectValues> titles;    // TITLE_ records, in footer order
    std::vector<RectValues> links;     // LINKO_ records, in footer order
    std::string mainLayer;             // MAINLAYER pixels; empty: a blank layer
    int orientation = 1000;
    std::string model = "KESTREL";     // PAGEMACHINETYPE; "HERON" pages are 1920 x 2560
    std::string layerSeq = "MAINLAYER,BGLAYER";
};

struct EditingNotePlan {
    std::string model = "KESTREL";
    std::optional<std::int32_t> dirty{};
    std::vector<EditingPage> pages;
};

struct EditingNote {
    NoteFileBuilder file;
    std::vector<std::vector<std::int32_t>> titleBlocks;  // per page, the TITLE_ module blocks
    std::vector<std::vector<std::int32_t>> linkBlocks;
};

EditingNote buildEditingNote(const EditingNotePlan& plan);
// Width and height of a page of the model and orientation.
std::array<int, 2> editingPageSize(const std::string& model, int orientation);

// A stroke through the points (page pixels) of a page of width x height, numbered in page.
StrokeFields lineStroke(const std::vector<std::array<int, 2>>& points, int number, int width = 1404,
                        int height = 1872);
// The fourteen-part kind text of a title or link stroke: parts 4 and 5 the Base64 of the
// rectangle text, every other part "none".
std::string markingKindText(const RectValues& rect);
// A title stroke (kind 1000000) or link stroke (kind 20000000) of the rectangle, grouping the
// strokes numbered in controlNums.
StrokeFields titleMarkingStroke(const RectValues& rect, int number, std::vector<std::int32_t> controlNums);
StrokeFields linkMarkingStroke(const RectValues& rect, int number, std::vector<std::int32_t> controlNums);

// A temporary stroke file: each record as its int32 length and its bytes.
std::string temporaryStrokeFile(const std::vector<std::string>& records);
// A stroke record whose point count is negative, which no reader accepts.
std::string corruptStrokeRecord();

}  // namespace iw::test
