#pragma once
// Notes and marks for the picture and background tests, written from the format:
//
// "pics.note" (writePicturesNote), a "KESTREL" note of the current version:
//   page 1  the main-road page (main_road_note.h): "style_lines", grey rows every 50 px
//   page 2  landscape (1090), user background "user_paper" with PAGESTYLEMD5 "ab12": the PNG of
//           userPaperPng() in its BGLAYER and in the block STYLE_user_paperab12; ink on MAINLAYER
//   page 3  LAYERSEQ "nolayer"
//   page 4  "style_lines" with an empty PAGESTYLEMD5, LAYERSEQ "BGLAYER"
//   a cover block (COVER_3 unless told otherwise) holding coverPng(), 600 x 800
//
// A mark (writeMarkNote): page 1 inked (its MAINLAYER and one stroke), page 2 with an empty
// MAINLAYER and no strokes unless told to ink it as well.
// A title note (writeTitleNote): one page and one title whose bitmap is a whole page in files
// before IW_FILE_VER_20230014 and cropped to the title's rectangle from then on.

#include "note_fixture/main_road_note.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace iw::test {

inline constexpr int kUserPaperWidth = 1872;
inline constexpr int kUserPaperHeight = 1404;
inline constexpr unsigned char kUserPaperGrey = 230;
inline constexpr PixelBlock kUserPaperBand{0, 100, kUserPaperWidth - 1, 119};  // grey 40
inline constexpr int kCoverWidth = 600;
inline constexpr int kCoverHeight = 800;
// Ink of page 2 (landscape page pixels) and of the mark's page 1.
inline constexpr PixelBlock kLandscapeInkBlock{1500, 1000, 1599, 1099};
inline constexpr PixelBlock kMarkInkBlock{300, 400, 599, 499};
inline constexpr PixelBlock kMarkSecondPageInkBlock{800, 1200, 1099, 1299};

// A grey PNG of the user background: kUserPaperGrey with a band of grey 40.
std::string userPaperPng();
// An RGB PNG of kCoverWidth x kCoverHeight: red top half, blue bottom half.
std::string coverPng();

struct PicturesNote {
    std::string userDigest = "ab12";
    std::string coverKey = "COVER_3";  // empty: no cover block and no COVER_ key
    std::string coverBytes;            // the cover block's bytes; empty: coverPng()
};
void writePicturesNote(const std::filesystem::path& path, const PicturesNote& note = {});

struct MarkNote {
    std::string version = "IW_FILE_VER_20260016";
    std::string model = "KESTREL";  // APPLY_EQUIPMENT
    bool pageMachineType = true;    // PAGEMACHINETYPE (the model) on every page
    bool halfStream = false;        // page 1's stream covers only the top half of the page
    std::string highlightInfo;      // the HIGHLIGHTINFO text; empty: no such block
    bool inkOnSecondPage = false;   // page 2 inked on kMarkSecondPageInkBlock, with its stroke
};
// Both pages are portrait 1404 x 1872; page 1 has ink 0x00 on kMarkInkBlock and a stroke across it.
void writeMarkNote(const std::filesystem::path& path, const MarkNote& note = {});

struct TitleNote {
    std::string version = "IW_FILE_VER_20230013";
    std::string rect = "-10,5,100,40";
};
// The title's ink on a 1404 x 1872 page: 0x00 or 0xFF.
unsigned char titlePageValue(int x, int y);
void writeTitleNote(const std::filesystem::path& path, const TitleNote& note = {});

}  // namespace iw::test
