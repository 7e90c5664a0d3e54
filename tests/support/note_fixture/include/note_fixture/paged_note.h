#pragma once
// A current note of N pages with everything the page edits move around, for tests and
// benchmarks:
//
//     PagedNotePlan plan;
//     plan.pages.resize(5);
//     plan.pages[1].keywords = {"kestrel", "wren"};
//     plan.pages[2].titles = 1;
//     const PagedNote note = buildPagedNote(plan);
//     note.file.writeFile(path);
//
// Every page has a MAINLAYER of its own (handwritten lines from its seed, pagedMainLayer gives
// the pixels), optional further handwritten layers, a plain stroke block, its annotations and
// data blocks, and a BGLAYER naming the one STYLE_ block of the note's style. The footer is in
// the order the library writes footers. Footer keys are those of annotation_blocks.h; keyword k
// of a page is at y = 100 (k + 1), title t at y = 200 (t + 1), outgoing link l at y = 300 (l + 1).

#include "note_fixture/note_file_builder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iw::test {

inline constexpr int kPagedNoteWidth = 1404;
inline constexpr int kPagedNoteHeight = 1872;

struct PagedNotePage {
    std::optional<std::uint32_t> seed{};  // of the MAINLAYER; none: the page's number
    int extraLayers = 0;                  // LAYER1 ... LAYER3, handwritten as well
    int strokes = 1;
    bool fiveStar = false;                // one more stroke, a main-layer five-star stroke
    std::vector<std::string> keywords{};  // texts; "" writes no text block (KEYWORDSITE 0)
    int titles = 0;
    bool titleBitmaps = true;             // false: TITLEBITMAP 0
    int linksOut = 0;
    std::vector<NoteFileBuilder::TextItems> linkOutItems{};  // per outgoing link: items set over the defaults
    int linksIn = 0;
    std::string recognText{};             // a RECOGNTEXT block when not empty
    std::optional<std::int32_t> recognStatus{};  // the RECOGNSTATUS item, none: no item
    std::vector<std::string> textBoxes{};  // one text box stroke each, as navigation_notes writes them
    std::string externalLinkInfo{};       // an EXTERNALLINKINFO block when not empty
    std::string pageId{};                 // "" gives "P<number>"
};

struct PagedNotePlan {
    std::string fileType = "note";       // "mark": a document's mark file with these pages
    std::string version = "IW_FILE_VER_20260016";
    std::string model = "KESTREL";
    std::string style = "style_lines";
    bool styleBlock = true;               // false: no STYLE_ entry for the style
    std::optional<std::int32_t> dirty{};  // the DIRTY entry, none: no entry
    std::int32_t finalOperationPage = 1;
    std::optional<std::int32_t> fileRecognType{};  // FILE_RECOGN_TYPE of the feature, none: no item
    std::optional<std::string> fileRecognLanguage{};  // FILE_RECOGN_LANGUAGE of the feature, none: no item
    std::vector<PagedNotePage> pages;
};

struct PagedNote {
    NoteFileBuilder file;
    std::vector<std::int32_t> pageBlocks;
    std::vector<std::string> pageIds;
    std::int32_t styleBlock = 0;  // 0 without one
};

PagedNote buildPagedNote(const PagedNotePlan& plan);
// The MAINLAYER pixels of the page (number from 1) of the plan.
std::string pagedMainLayer(const PagedNotePlan& plan, int number);

}  // namespace iw::test
