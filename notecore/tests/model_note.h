#pragma once
// A note for the model readers' tests, written by the fixture builder from explicit items:
// a HIGHLIGHTINFO block, FILE_FEATURE, three pages, and a footer with STYLE_, TITLE_ and
// KEYWORD_ keys and DIRTY 7.

#include "IwProcess/iwprocessglobal/file_versions.h"
#include "note_fixture/note_file_builder.h"

#include <string>
#include <vector>

namespace notecore::test {

struct ModelNote {
    iw::test::NoteFileBuilder file;
    std::int32_t highlight = 0;
    std::int32_t feature = 0;
    std::vector<std::int32_t> pages;
    iw::test::NoteFileBuilder::OffsetItems footerItems;
    std::int32_t footer = 0;
};

inline const iw::test::NoteFileBuilder::TextItems kModelFeatureItems = {
    {"MODULE_LABEL", "notes"}, {"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "KESTREL"}, {"APP_VERTION", "12"},
    {"FILE_ID", "F-1"},        {"STYLEUSAGETYPE", "-3"}, {"unknown_key", "x"},
};

// The note up to its footer; finish() adds footer and tail.
inline ModelNote modelNoteBody(std::string_view version = kCurrentFileVersion) {
    ModelNote note;
    note.file.header("note", version);
    note.highlight = note.file.base64Block("hello highlight");
    auto featureItems = kModelFeatureItems;
    featureItems.emplace_back("HIGHLIGHTINFO", std::to_string(note.highlight));
    note.feature = note.file.moduleBlock(featureItems);
    for (int page = 1; page <= 3; ++page)
        note.pages.push_back(note.file.moduleBlock(
            {{"PAGESTYLE", "style_white"}, {"PAGEID", "P" + std::to_string(page)}, {"ORIENTATION", "1000"}}));
    note.footerItems = {{"FILE_FEATURE", note.feature}, {"PAGE1", note.pages[0]},     {"PAGE2", note.pages[1]},
                        {"PAGE3", note.pages[2]},       {"STYLE_style_white", 30},    {"TITLE_00010001", 40},
                        {"KEYWORD_000100010001", 50},   {"DIRTY", 7}};
    return note;
}

// Writes the footer and, after it, the tail word (unless empty) and the footer offset.
inline ModelNote& finish(ModelNote& note, std::string_view tailWord = "tail") {
    note.footer = note.file.footer(note.footerItems);
    note.file.tail(tailWord, note.footer);
    return note;
}

inline ModelNote modelNote(std::string_view version = kCurrentFileVersion) {
    ModelNote note = modelNoteBody(version);
    finish(note);
    return note;
}

}  // namespace notecore::test
