#pragma once
// A note read back through the library, page by page, for tests that rewrite notes: what it
// holds with every offset left out, so a note and its rewrite compare field by field.
//
//     const NoteSnapshot before = readNoteSnapshot(path);
//     ASSERT_EQ(updateFile1(dataFile, common, path), 0);
//     expectSameContent(before, readNoteSnapshot(path));
//
// Strokes are read through the stroke source of the note's own version (stroke_sources.h).

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notecore::test {

struct LayerSnapshot {
    std::string key;  // MAINLAYER ... BGLAYER
    std::string type, protocol, name;
    std::vector<unsigned char> bitmap;  // as stored
    std::vector<unsigned char> pixels;  // decoded at the 1404 x 1872 page, empty without bitmap
    friend bool operator==(const LayerSnapshot&, const LayerSnapshot&) = default;
};

struct PageSnapshot {
    ItemList values;  // the page block's items without the offset keys
    std::vector<LayerSnapshot> layers;
    // RECOGNTEXT, RECOGNFILE, IDTABLE, EXTERNALLINKINFO blocks the page names: key, bytes.
    std::vector<std::pair<std::string, std::string>> dataBlocks;
    TrailList strokes;
    friend bool operator==(const PageSnapshot&, const PageSnapshot&) = default;
};

// A keyword, title or link: its block's items without the offset of its data block, and that
// block's bytes as stored.
struct AnnotationSnapshot {
    ItemList values;
    std::string data;
    friend bool operator==(const AnnotationSnapshot&, const AnnotationSnapshot&) = default;
};

struct NoteSnapshot {
    std::string version;
    IwFileFeature feature;
    std::vector<std::string> footerKeys;  // in footer order
    std::vector<std::pair<std::string, std::string>> styles;  // key, bytes
    std::vector<AnnotationSnapshot> keywords, titles, outgoingLinks, incomingLinks;
    std::vector<PageSnapshot> pages;
};

// Reads the note at path; a failed read is a test failure (ADD_FAILURE) and ends the snapshot
// where it happened.
NoteSnapshot readNoteSnapshot(const std::string& path);

// A layer or style bitmap of a note of that version decoded at the 1404 x 1872 page; empty (and a
// test failure) when it does not decode.
std::vector<unsigned char> decodePagePixels(const std::vector<unsigned char>& bitmap, std::string_view version);

// Field by field: FILE_FEATURE, footer keys, styles, keywords, titles, links, and per page its values, layers and
// strokes (every stroke field).
void expectSameContent(const NoteSnapshot& expected, const NoteSnapshot& actual);

}  // namespace notecore::test
