#pragma once
// The old notes the upgrade-step tests rewrite: three pages with MAINLAYER, LAYER1 and
// BGLAYER, two keywords, two titles and two styles, in any version and stroke layout.

#include "note_fixture/old_note.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace notecore::test {

using iw::test::OldNotePlan;
using iw::test::RleStreamBuilder;
using iw::test::StrokeBlockForm;
using iw::test::StrokeFields;
using iw::test::StrokeLayout;
using iw::test::StrokeRecord;

inline constexpr std::uint64_t kPagePixels = 1404ull * 1872ull;

inline std::string layerBitmap(std::uint64_t inkAt) {
    return RleStreamBuilder().run(0xFF, inkAt).run(0x00, 40).run(0xFF, kPagePixels - inkAt - 40).bytes();
}

// Strokes named by pageNum, which every layout stores and no pass changes, numbered ten times
// their id where the layout stores a number.
inline StrokeFields stroke(std::int32_t id, std::vector<std::array<std::int32_t, 2>> points, std::int32_t colour = 0) {
    StrokeFields fields;
    fields.pageNum = id;
    fields.statusValues[2] = 10 * id;
    fields.penType = 1;
    fields.penColor = colour;
    fields.thickness = 7;
    fields.points = std::move(points);
    for (std::size_t index = 0; index < fields.points.size(); ++index) {
        fields.pressures.push_back(100);
        fields.angles.push_back({0, 0});
        fields.drawBits.push_back(1);
    }
    return fields;
}

inline constexpr std::int32_t kBlack = 1, kWhiteOver = 2, kFiveStar = 3, kOther = 4, kSecondPage = 5;
inline const std::vector<std::array<std::int32_t, 2>> kPath = {{100, 100}, {150, 120}, {200, 140}};
inline const std::vector<std::array<std::int32_t, 2>> kStar = {{10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}};

inline std::vector<std::string> page1Records(StrokeLayout layout) {
    StrokeFields fiveStar = stroke(kFiveStar, kStar);
    fiveStar.predictName = "fiveStarsSignal";
    return {StrokeRecord(stroke(kBlack, kPath), layout).bytes(),
            StrokeRecord(stroke(kWhiteOver, kPath, 255), layout).bytes(), StrokeRecord(fiveStar, layout).bytes(),
            StrokeRecord(stroke(kOther, {{300, 300}, {310, 320}}), layout).bytes()};
}

// Three pages with MAINLAYER, LAYER1 and BGLAYER. Page 2's LAYER1 has no bitmap; page 3 has no
// strokes and a style the note does not store, so its BGLAYER has a bitmap of its own.
inline OldNotePlan threePageNote(std::string version, StrokeLayout layout, StrokeBlockForm form) {
    OldNotePlan plan{.version = std::move(version), .strokeForm = form};
    plan.keywords = {{"KEYWORD_00010001", "0,10,20,30", std::string("abc\0def", 7)},
                     {"KEYWORD_00030002", "5,250,10,10", "second"}};
    plan.titles = {{"TITLE_000100010001", "5,15,25,35", layerBitmap(700)},
                   {"TITLE_000200020002", "40,1200,10,10", layerBitmap(800)}};
    plan.styles = {{"STYLE_style_white", layerBitmap(5000)}, {"STYLE_style_dots", layerBitmap(9000)}};
    plan.pages.push_back({.mainLayer = layerBitmap(100), .layer1 = layerBitmap(200), .bgLayer = "",
                          .strokes = page1Records(layout), .fiveStars = {"0,0,0,0,0,0,0,0,0,0,1"}});
    plan.pages.push_back({.mainLayer = layerBitmap(300), .layer1 = "", .bgLayer = "",
                          .strokes = {StrokeRecord(stroke(kSecondPage, {{1, 2}, {3, 4}}), layout).bytes()}});
    plan.pages.push_back({.pageStyle = "style_grid", .mainLayer = layerBitmap(400), .layer1 = layerBitmap(500),
                          .bgLayer = layerBitmap(600), .extraItems = {{"ORIENTATION", "1090"}}});
    return plan;
}

}  // namespace notecore::test
