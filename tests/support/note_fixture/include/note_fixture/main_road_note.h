#pragma once
// The note every page-render test starts from: one "KESTREL" portrait page (1404 x 1872) with
// three layers, a system style and one stroke, written from the format:
//
//   BGLAYER (style "style_lines")  0xFF, grey 0xC9 on every row y % 50 == 0
//   MAINLAYER                      mainInk on x 100-299, y 100-199; 0x80 on x 400-449, y 140-160
//   LAYER1                         0x9D on x 200-399, y 150-399
//   stroke block                   one black MAINLAYER stroke from (800, 1200) to (900, 1250)
//
// The stroke's points are digitizer units (axis 0) with ten units per page pixel, so they map
// onto any page size in proportion; its ink lies nowhere near the stored blocks.

#include <cstdint>
#include <filesystem>
#include <string>

namespace iw::test {

struct MainRoadNote {
    std::string typeWord = "note";  // "mark" for a mark file
    std::string version = "IW_FILE_VER_20260016";
    std::string layerSeq = "MAINLAYER,LAYER1,BGLAYER";
    // The pixel value of MAINLAYER's first block; 0x30 stores the code 0x63, which files before
    // IW_FILE_VER_20230015 read as 0x9D.
    unsigned char mainInk = 0x00;
};

// The page's layout, in page pixels of the stored 1404 x 1872 page.
struct PixelBlock {
    int x0, y0, x1, y1;  // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline constexpr int kMainRoadWidth = 1404;
inline constexpr int kMainRoadHeight = 1872;
inline constexpr PixelBlock kMainRoadInkBlock{100, 100, 299, 199};
inline constexpr PixelBlock kMainRoadHalfBlock{400, 140, 449, 160};
inline constexpr PixelBlock kMainRoadLayer1Block{200, 150, 399, 399};
inline constexpr PixelBlock kMainRoadStroke{800, 1200, 900, 1250};  // first and last point
inline constexpr int kMainRoadStrokeThickness = 300;                 // hundredths of a pixel
inline constexpr int kMainRoadDigitizerPerPixel = 10;
inline constexpr int kMainRoadGreyRowStep = 50;

// The pixels the render tests probe, named after what covers them on the stored page.
struct Probe {
    const char* name;
    int x, y;
};
inline constexpr Probe kP1{"P1 MAINLAYER only", 150, 120};
inline constexpr Probe kP2{"P2 half ink on a grey row", 420, 150};
inline constexpr Probe kP3{"P3 LAYER1 only", 350, 350};
inline constexpr Probe kP4{"P4 uncovered grey row", 1000, 1000};
inline constexpr Probe kP5{"P5 uncovered", 1000, 1010};
inline constexpr Probe kP6{"P6 MAINLAYER over LAYER1", 250, 170};

class NoteFileBuilder;

// Appends the page's blocks (strokes, layers, page block) and gives the page block's offset, so
// other notes can hold the page too.
std::int32_t appendMainRoadPage(NoteFileBuilder& file, const MainRoadNote& note = {});

// Writes the note to path, replacing any file there. Throws std::runtime_error on failure.
void writeMainRoadNote(const std::filesystem::path& path, const MainRoadNote& note = {});

}  // namespace iw::test
