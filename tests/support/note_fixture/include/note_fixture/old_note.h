#pragma once
// A note or mark of any version in the layout the upgrade chain reads, for tests: FILE_FEATURE,
// keywords with their text blocks, titles with their bitmap blocks, style blocks, and pages
// with layers, a stroke block and the ten keys of the old page block:
//
//     OldNotePlan plan{.version = "IW_FILE_VER_20200001", .strokeForm = StrokeBlockForm::CountFirst};
//     plan.pages.push_back({.mainLayer = rle, .strokes = {record.bytes()}});
//     const OldNote note = buildOldNote(plan);
//     note.file.writeFile(path);
//
// Every block is written in the order of the plan; the footer names them and the tail ends the
// file.

#include "note_fixture/note_file_builder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iw::test {

enum class StrokeBlockForm {
    CountFirst,   // the count, then the records: no length word (layouts 0001 and 0002)
    LengthFirst,  // a block: length word, count, records
};

struct OldKeyword {
    std::string footerKey;  // "KEYWORD_" + 4 page digits + position
    std::string rectOri = "0,10,20,30";
    std::string text;       // the text block's bytes, zero bytes included
};

struct OldTitle {
    std::string footerKey;  // "TITLE_" + 4 page digits + position
    std::string rectOri = "5,15,25,35";
    std::string bitmap;     // RLE pairs
    std::string rect{};     // TITLERECT; empty: rectOri
    std::string style = "1000000";
};

struct OldLink {
    std::string footerKey;  // "LINKO_" or "LINKI_" + 4 page digits + position
    std::string rect = "5,15,25,35";
    std::string style = "24000001";
    std::string bitmap{};   // RLE pairs; empty: LINKBITMAP 0
};

struct OldStyle {
    std::string footerKey;  // "STYLE_" + name
    std::string bytes;      // empty: the footer names offset 0
};

struct OldPage {
    std::string pageStyle = "style_white";
    // Bitmap bytes of each layer; none: the page has no such layer, "": a layer block without
    // bitmap.
    std::optional<std::string> mainLayer{}, layer1{}, layer2{}, layer3{};
    // BGLAYER names the style block of pageStyle when the note stores it, else a bitmap block of
    // these bytes (none: no BGLAYER).
    std::optional<std::string> bgLayer{};
    std::vector<std::string> strokes{};  // records; none: TOTALPATH 0
    std::vector<std::string> fiveStars{};
    std::string layerInfo = "none";
    std::string layerSeq = "MAINLAYER,LAYER1,BGLAYER";
    NoteFileBuilder::TextItems extraItems{};  // keys beyond the ten
    // (page key, bytes): a data block of the bytes before the page block, which names it under
    // the key (RECOGNTEXT, RECOGNFILE, EXTERNALLINKINFO, IDTABLE).
    NoteFileBuilder::TextItems dataBlocks{};
    std::vector<std::string> droppedKeys{};  // of the ten, left out of the page block
    std::string footerKey{};                 // empty: "PAGE" + the page's position from 1
};

struct OldNotePlan {
    std::string version;
    std::string typeWord = "note";  // "mark" for a mark file
    StrokeBlockForm strokeForm = StrokeBlockForm::LengthFirst;
    NoteFileBuilder::TextItems feature = {{"MODULE_LABEL", "notes"}, {"FILE_TYPE", "NOTE"},
                                          {"APPLY_EQUIPMENT", "KESTREL"}, {"FILE_ID", "F-old"}};
    std::vector<OldKeyword> keywords{};
    std::vector<OldTitle> titles{};
    std::vector<OldLink> links{};  // written after the titles
    std::vector<OldStyle> styles{};
    std::vector<OldPage> pages{};
    // Blocks of the later layouts. highlightInfo: a block right behind the header, named by
    // FILE_FEATURE's HIGHLIGHTINFO; pdfStyleList: a block named by the footer item PDFSTYLELIST;
    // covers: (footer key, bytes), empty bytes naming offset 0. Nothing is written for empty ones.
    std::string highlightInfo{};
    std::string pdfStyleList{};
    NoteFileBuilder::TextItems covers{};
};

struct OldNote {
    NoteFileBuilder file;
    std::vector<std::int32_t> styleBlocks;  // per style, 0 for an empty one
    std::vector<std::int32_t> pageBlocks;
    std::vector<std::int32_t> strokeBlocks;  // per page, 0 without strokes
    std::int32_t footer = 0;
};

OldNote buildOldNote(const OldNotePlan& plan);

}  // namespace iw::test
