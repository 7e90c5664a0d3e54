// The editing-context exports through libnotecore.so: a temporary stroke file replayed into a
// note, a layer handed out and freed, and the mark-page check the application binds.

#include "loaded_library.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/stroke_record_builder.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using iw::test::RectValues;
using iw::test::StrokeRecord;
using iw::test::lineStroke;

constexpr int kWidth = 1404;
constexpr int kHeight = 1872;
// The values are left, top, width and height, as areaEraseRecord reads them: kL1 covers rows 1000
// to 1050 and kL2 rows 1200 to 1250.
const RectValues kL1{500, 1000, 200, 50}, kL2{500, 1200, 200, 50};

std::string inkedMainLayer() {
    // One byte per pixel, row by row: 0xFF is blank and 0 is ink. The inked square covers 10 to 19
    // in both directions, so the test samples (12, 12) for ink and (500, 500) for blank.
    std::string pixels(std::size_t(kWidth) * kHeight, char(0xFF));
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pixels[std::size_t(y) * kWidth + std::size_t(x)] = 0;
    return pixels;
}

// An area-erase stroke of page 1 around the rectangle.
std::string areaEraseRecord(const RectValues& r, int number) {
    // The outline lies 20 pixels outside the rectangle. For kL1 it runs from (480, 980) to (720,
    // 1070), which encloses that link and stops well above kL2 at 1200.
    const int left = r[0] - 20, top = r[1] - 20, right = r[0] + r[2] + 20, bottom = r[1] + r[3] + 20;
    auto stroke = lineStroke({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, number);
    stroke.penType = 3;
    stroke.pageNum = 1;
    return StrokeRecord(stroke).bytes();
}

class EditingExports : public notecore::test::LoadedLibrary {
protected:
    void SetUp() override {
        iw::test::EditingNotePlan plan;
        plan.pages.resize(1);
        auto& page = plan.pages[0];
        page.links = {kL1, kL2};
        page.mainLayer = inkedMainLayer();
        // Strokes 1 and 2 mark the two links; stroke 3 is a plain line at height 1600, clear of
        // both. The eraser replayed later takes the next number, 4.
        page.strokes = {StrokeRecord(iw::test::linkMarkingStroke(kL1, 1, {})).bytes(),
                        StrokeRecord(iw::test::linkMarkingStroke(kL2, 2, {})).bytes(),
                        StrokeRecord(lineStroke({{100, 1600}, {600, 1600}}, 3)).bytes()};
        iw::test::buildEditingNote(plan).file.writeFile(path);
    }

    iw::test::TempFolder folder;
    std::string path = folder.file("a.note");
    std::string temporary = folder.file("strokes.tmp");
};

TEST_F(EditingExports, AReplayedEraserDropsItsLinkAndALayerComesThroughThePalette) {
    const std::int64_t handle = NOTECORE_EXPORT(createInkWardenNote)();
    ASSERT_TRUE(NOTECORE_EXPORT(initNoteProcess)(3, handle));
    NOTECORE_EXPORT(changeDirtyFlag)(true, handle);
    // Each call asks the library to count the links in the note file again, so the same lambda
    // serves before and after the replay.
    const auto linkCount = [&] { return NOTECORE_EXPORT(fetchPageLinkNum)(path.c_str(), 1, 0); };
    ASSERT_EQ(linkCount(), 2);

    iw::test::writeFileBytes(temporary, iw::test::temporaryStrokeFile({areaEraseRecord(kL1, 4)}));
    EXPECT_TRUE(NOTECORE_EXPORT(loadNoteDataFromFile)(path.c_str(), temporary.c_str(), 1, handle));
    EXPECT_EQ(linkCount(), 1) << "L1 is gone, L2 stays";
    EXPECT_EQ(NOTECORE_EXPORT(fetchFileDirtyPages)(path.c_str()), 1);
    EXPECT_TRUE(NOTECORE_EXPORT(verifyFileUseful)(path.c_str()));

    const CNoteImage layer = NOTECORE_EXPORT(loadNoteDataByLayer)(path.c_str(), 1, "MAINLAYER", handle);
    ASSERT_EQ(layer.status, 1);
    ASSERT_EQ(layer.width, kWidth);
    ASSERT_EQ(layer.height, kHeight);
    // Pixels are 32 bits each, with alpha in the top byte. An ink byte of 0 comes back as opaque
    // near-black, while a blank 0xFF comes back fully transparent.
    EXPECT_EQ(layer.pixel[12 * kWidth + 12], 0xFF010101u) << "ink (1, 1, 1, 255)";
    EXPECT_EQ(layer.pixel[500 * kWidth + 500], 0u) << "blank (0, 0, 0, 0)";
    // The pixels were handed out by the library and go back through its own function, so they must
    // not be read after this line.
    NOTECORE_EXPORT(freeCNoteImage)(layer);

    NOTECORE_EXPORT(freeCommon)(handle);
    // The arguments are those of the successful call above; only the handle's state has changed.
    EXPECT_FALSE(NOTECORE_EXPORT(loadNoteDataFromFile)(path.c_str(), temporary.c_str(), 1, handle)) << "a freed handle";
}

TEST_F(EditingExports, TheMarkCheckSeesLiveInk) {
    const auto empty = NOTECORE_EXPORT(checkMarkPageEmpty);
    EXPECT_FALSE(empty(path.c_str(), 1));
    // The note has one page, so page 9 does not exist. A missing page and a missing file both
    // count as empty, so true does not prove that there is a page.
    EXPECT_TRUE(empty(path.c_str(), 9));
    EXPECT_TRUE(empty(folder.file("missing.mark").c_str(), 1));
}

}  // namespace
