#pragma once
// The notes the navigation, query and recognition tests read, written from the format:
//
//   "nav.note" (4 pages, KESTREL, DIRTY 7, FINALOPERATION_PAGE 3, FILE_RECOGN_LANGUAGE "de_DE",
//   FILE_RECOGN_TYPE 1, HIGHLIGHTINFO "hello highlight"; every page drawn with BGLAYER)
//     page 1  no PAGEID; a title; keyword "abc"; external links kNavPage1Links; the strokes of
//             kNavPage1Strokes and a text box (kNavTextBox)
//     page 2  PAGEID "P2", RECOGNSTATUS 2, RECOGNLANGUAGE "de_DE", RECOGNTEXT Base64("Hallo
//             Welt"); two titles (the second block without TITLESTYLE); a keyword without text
//             block; FIVESTAR; a text box with 19 SHOWTEXT values
//     page 3  PAGEID "P3"; the text boxes of NavNote::page3TextBoxes; keyword "xyz"; LINKO_ 1 type 0 into the destination (its FILE_ID,
//             PAGEID "PD3", OBJPAGE 1, LINKRECT "10,20,30,40"), LINKO_ 2 type 4 (FULLTEXT
//             "none"); one LINKI_ item; external links kNavPage3Links (the first points at "P2")
//     page 4  PAGEID "P4", ORIENTATION 1090, FIVESTAR; an external link of eight fields
//
//   a destination note: 3 pages with PAGEID "PD1", "PD2", "PD3", no DIRTY, no titles.
//
// The stroke points are digitizer units (axis 0) with ten units per page pixel of the 1404 x
// 1872 page.

#include "note_fixture/note_file_builder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace iw::test {

// A text box of page 3: its kind (the first SHOWTEXT number) and its digest text.
struct NavTextBox {
    std::int32_t kind = 3;
    std::string digest;
};

struct NavNote {
    std::string fileId = "F20261221120000000000abcdefABCDEF";
    std::string destinationFileId = "F20261221120000000001ghijklGHIJKL";
    std::string destinationPath;  // LINKFILE of the type-0 link of page 3
    std::vector<NavTextBox> page3TextBoxes{};  // none: page 3 has no strokes
};

// One stroke of page 1 as a recogniser sees it: its corners, number and mapped points.
struct NavStroke {
    std::string predictName;
    std::array<std::int32_t, 6> corners;
    std::int32_t number;  // m_trailNumInPage
    std::int32_t penType;
    std::int32_t penColor;
    std::int32_t layer;
    std::int32_t trailType;
    std::vector<std::array<std::int32_t, 2>> pixels;  // points in page pixels
    std::int32_t status = 0;                          // m_trailStatus; negative: erased
};

// Page 1's strokes in stored order: ordinary, 2-point, 1-point, past the right edge, pen
// types 3 and 9, colour 255, five-star, LAYER1, title (kind 1000001), link (kind 20000001),
// erased. The text box follows them.
extern const std::vector<NavStroke> kNavPage1Strokes;

// The 19 fields of page 1's text box, decoded.
extern const std::vector<std::string> kNavTextBox;
inline constexpr std::int32_t kNavTextBoxKind = 5000000;

// The nine fields of each external link, as stored.
extern const std::vector<std::vector<std::string>> kNavPage1Links;
extern const std::vector<std::vector<std::string>> kNavPage3Links;

inline constexpr int kNavDigitizerPerPixel = 10;

void writeNavNote(const std::filesystem::path& path, const NavNote& note);
void writeDestinationNote(const std::filesystem::path& path, const std::string& fileId);

// A note of the version: the FILE_FEATURE items and one page block per entry of pages, written
// as given.
void writeSimpleNote(const std::filesystem::path& path, std::string_view version,
                     const NoteFileBuilder::TextItems& feature, const std::vector<NoteFileBuilder::TextItems>& pages);

// The Base64 kind text of a text box: the fields Base64-coded and joined by ",".
std::string textBoxKindText(const std::vector<std::string>& fields);
// The stroke record of a text box of those fields (kNavTextBox's layout), numbered on its page.
std::string textBoxRecord(const std::vector<std::string>& fields, std::int32_t number);

}  // namespace iw::test
