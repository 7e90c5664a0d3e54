#pragma once
// The marks the mark-step tests upgrade: three pages of handwriting over a document, each page
// with a MAINLAYER bitmap and strokes, and every other offset a page or layer can carry set, so
// each step shows it writes them as the mark layout says; two keywords (one whose text holds a
// zero byte) and two titles, in any version and stroke layout.

#include "note_fixture/old_note.h"
#include "upgrade_notes.h"

#include <string>

namespace notecore::test {

using iw::test::OldPage;

// The page block keys beyond the old ten that the full page reader takes; with data blocks
// behind RECOGNTEXT, RECOGNFILE, EXTERNALLINKINFO and IDTABLE.
inline OldPage markPage(std::uint64_t inkAt, std::vector<std::string> strokes, std::string thumbnailType) {
    OldPage page{.mainLayer = layerBitmap(inkAt), .layer1 = layerBitmap(inkAt + 100), .bgLayer = layerBitmap(inkAt + 200),
                 .strokes = std::move(strokes), .fiveStars = {"1,2,3,4,5,6,7,8,9,10,1"}};
    page.extraItems = {{"THUMBNAILTYPE", std::move(thumbnailType)}, {"PAGEID", "P-old"}, {"ORIENTATION", "1000"}};
    page.dataBlocks = {{"RECOGNTEXT", "recognised text"}, {"RECOGNFILE", std::string("rf\0rf", 5)},
                       {"EXTERNALLINKINFO", "external"}, {"IDTABLE", "ids"}};
    return page;
}

// A mark of the version whose strokes are records of layout and whose stroke blocks have form.
inline OldNotePlan threePageMark(std::string version, StrokeLayout layout, StrokeBlockForm form) {
    OldNotePlan plan{.version = std::move(version), .typeWord = "mark", .strokeForm = form};
    plan.feature = {{"MODULE_LABEL", "marks"}, {"FILE_TYPE", "MARK"}, {"APPLY_EQUIPMENT", "KESTREL"},
                    {"FILE_ID", "F-old"}};
    plan.keywords = {{"KEYWORD_00030001", "120,45,300,60", std::string("ab\0cd", 5)},
                     {"KEYWORD_00010002", "0,10,20,30", "plain"}};
    plan.titles = {{"TITLE_001200010001", "10,230,500,80", layerBitmap(700)},
                   {"TITLE_000700020002", "12,340,500,80", layerBitmap(800)}};
    plan.pages.push_back(markPage(100, page1Records(layout), "0"));
    plan.pages.push_back(markPage(300, {StrokeRecord(stroke(kSecondPage, {{1, 2}, {3, 4}}), layout).bytes()}, "11"));
    plan.pages.push_back(markPage(500, {StrokeRecord(stroke(kOther, {{5, 6}, {7, 8}}), layout).bytes()}, "2"));
    return plan;
}

}  // namespace notecore::test
