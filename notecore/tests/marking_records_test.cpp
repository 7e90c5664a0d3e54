// Title and outgoing-link records made from the marking strokes of the editing context, one at
// a time and through the processors' creation mode.

#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "editing_strokes.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/editing_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "page_edit_notes.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::RectValues;
using iw::test::lineStroke;
using iw::test::readFileBytes;
using test::trailOf;
using testing::Contains;
using testing::ElementsAreArray;

// The page picture that expectedCut draws into has this size, and a title reaching past the right
// edge is expected to have its bitmap cut off at this width.
constexpr int kPageWidth = 1404;
constexpr int kPageHeight = 1872;

// Gives x, y, width and height in the order of the TITLERECT and LINKRECT values, so {120, 45,
// 800, 96} becomes "120,45,800,96".
std::string rectText(const RectValues& r) {
    return std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," + std::to_string(r[3]);
}

// The fourteen parts of a link stroke's info text: an empty part as "none", others in Base64.
std::string linkInfo(const std::vector<std::string>& parts) {
    std::string text;
    // The comma follows the last part too, so fourteen parts give fourteen commas.
    for (const std::string& part : parts) text += (part.empty() ? "none" : iw::test::base64Text(part)) + ",";
    return text;
}

// Finds the record through the footer, whose value for the key is the offset of the record's
// block. A failed read is reported without ending the test, and the caller's comparison then runs
// on whatever was read.
ItemList recordItems(const std::string& path, const std::string& key) {
    IwStream stream = iwfopen(path.c_str(), "rb");
    ItemList items;
    EXPECT_TRUE(readModuleItemFromFile(stream, items, test::footerValue(path, key)));
    return items;
}

// Returns the first item of that name. A missing one is reported here and gives an empty string,
// so the caller's remaining checks still run.
std::string itemValue(const ItemList& items, const std::string& key) {
    for (const auto& [name, value] : items)
        if (name == key) return value;
    ADD_FAILURE() << "no item " << key;
    return {};
}

// The pixels of the bitmap block at offset, width x height of them.
std::string bitmapPixels(const std::string& path, std::int32_t offset, int width, int height) {
    std::uint64_t length = 0;
    // The block starts with its length, so the length is read first to size the buffer, and the
    // data is then read from the same block offset.
    EXPECT_TRUE(readLenFromFile(path.c_str(), offset, length));
    std::string stream(length, '\0');
    EXPECT_TRUE(readDataFromFile(path.c_str(), offset, stream.data(), stream.size()));
    std::uint64_t described = 0;
    EXPECT_TRUE(getUncompresseDataLen(described, reinterpret_cast<const unsigned char*>(stream.data()), length));
    // A decoded pixel is one byte, so the decoded length must equal the area. This is how the
    // tests check the size of a bitmap, which the record itself doesn't state.
    EXPECT_EQ(described, std::uint64_t(width) * std::uint64_t(height)) << "the bitmap is the cut's size";
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
    unsigned char* pixels = nullptr;
    // The decoder hands over a buffer of its own through the pointer. It is copied into the result
    // and must be released with std::free.
    EXPECT_TRUE(uncompresseDataByRLE(&pixels, described, bytes, length));
    std::string result(reinterpret_cast<const char*>(pixels), described);
    std::free(pixels);
    return result;
}

// The strokes drawn on their own into a page picture at the offset, the area cut out of it.
std::string expectedCut(TrailList strokes, const RectValues& cut, int offsetX, int offsetY) {
    CIMAGE* page = morvoCreateImage(kPageWidth, kPageHeight, 1);
    // The offset moves the strokes, not the cut: a stroke point at (1310, 530) drawn with offset
    // (-1300, -500) lands at (10, 30).
    redrawTrails(page, strokes, "MAINLAYER", 1, offsetX, offsetY, false);
    std::string pixels;
    // Rows are stepped by lineBytes, which may be wider than the picture, while cut[2] bytes are
    // taken from each. Nothing is clipped here, so a cut has to lie inside the page.
    for (int row = 0; row < cut[3]; ++row)
        pixels.append(reinterpret_cast<const char*>(page->p) + std::size_t(cut[1] + row) * page->lineBytes + cut[0],
                      std::size_t(cut[2]));
    morvoDestroyImage(page);
    return pixels;
}

// Blank paper is 0xFF, so one byte of another value counts as ink. The cast is needed because the
// string holds char, which may be signed.
bool hasInk(const std::string& pixels) { return pixels.find_first_not_of(char(0xFF)) != std::string::npos; }

// Starts each test from a three-page note with one title and one link, both on page 1, and keeps
// its bytes in `before`. The tests compare against those bytes and write them back when they need
// a fresh note.
class MarkingRecords : public testing::Test {
protected:
    void SetUp() override {
        setGeometryForMachineType(3);
        common.setScreenRect(1000);
        common.dirtyFlag = 1;
        // Must agree with plan.dirty below, because expectAppendedOnce expects the count in memory
        // and the one in the footer to go from 3 to 4 together.
        common.dirtyPages = 3;
        iw::test::EditingNotePlan plan;
        plan.dirty = 3;
        plan.pages.resize(3);
        plan.pages[0].titles = {{100, 200, 300, 40}};
        plan.pages[0].links = {{500, 1000, 200, 50}};
        iw::test::buildEditingNote(plan).file.writeFile(path);
        before = readFileBytes(path);
    }
    // The geometry set in SetUp lives outside the fixture, so it has to be put back or a later
    // test would run with it.
    void TearDown() override { resetGeometry(); }

    // The context's strokes: the numbered line strokes, then the marking stroke.
    void addStrokes(const std::vector<std::vector<std::array<int, 2>>>& lines) {
        // Numbers go on from the strokes already in the context: the first stroke added is 1, the
        // next is 2. The tests name grouped strokes by these numbers.
        for (const auto& points : lines)
            common.trails.push_back(trailOf(lineStroke(points, int(common.trails.size()) + 1)));
    }
    // Picks strokes out of the context in the context's order, not in the order of the numbers. A
    // number that no stroke has is passed over, so {77} gives an empty list.
    TrailList grouped(const std::vector<std::int32_t>& numbers) const {
        TrailList strokes;
        for (const TrailContainer& trail : common.trails)
            if (std::find(numbers.begin(), numbers.end(), trail.m_trailNumInPage) != numbers.end())
                strokes.push_back(trail);
        return strokes;
    }
    // The values set here show up in the record: the trail type becomes TITLESTYLE "1000123", and
    // the leading digit of "2ab" becomes TITLELEVEL "2".
    TrailContainer titleStroke(const RectValues& rect, std::vector<std::int32_t> numbers) const {
        TrailContainer stroke = trailOf(iw::test::titleMarkingStroke(rect, 90, std::move(numbers)));
        stroke.m_trailType = 1000123;
        stroke.m_recogResult.predictName = "2ab";
        return stroke;
    }
    // With no parts given, the info text made by the stroke fixture stays, rectangle included.
    // Given parts replace the whole text, so they must then carry the rectangles at index 4 and 5
    // themselves.
    TrailContainer linkStroke(const RectValues& rect, std::vector<std::int32_t> numbers,
                              std::vector<std::string> parts = {}) const {
        TrailContainer stroke = trailOf(iw::test::linkMarkingStroke(rect, 91, std::move(numbers)));
        if (!parts.empty()) stroke.m_kindInfo = linkInfo(parts);
        return stroke;
    }
    // Returns the status of the creation, 0 for success. The context is passed on as it is, so its
    // strokes and dirty count take part.
    std::int32_t createTitle(std::int32_t page, const TrailContainer& stroke) {
        return IwFileAdd().createPageTitle(common, path, page, stroke);
    }
    std::int32_t createLink(std::int32_t page, const TrailContainer& stroke) {
        return IwFileAdd().createPageLink(common, path, page, stroke);
    }
    // Holds only for a single creation on a note with the bytes of `before` and a dirty count of
    // 3. A test that creates several records in a loop must restore both before each one.
    void expectAppendedOnce() {
        test::expectAppendedTo(path, before);
        EXPECT_EQ(common.dirtyPages, 4);
        EXPECT_EQ(test::footerValue(path, "DIRTY"), 4);
    }

    iw::test::TempFolder folder;
    // Initialised from `folder`, which therefore has to be declared above it.
    std::string path = folder.file("a.note");
    std::string before;
    IwCommon common;
};

TEST_F(MarkingRecords, ATitleRecordHoldsTheGroupedStrokesInItsRectangle) {
    addStrokes({{{150, 90}, {850, 90}}, {{150, 110}, {850, 110}}, {{200, 60}, {400, 70}}});
    ASSERT_EQ(createTitle(3, titleStroke({120, 45, 800, 96}, {1, 3})), 0);
    expectAppendedOnce();

    // After the prefix come page, y, x, height and width with four digits each: 0003 0045 0120
    // 0096 0800 for the rectangle 120,45,800,96 on page 3.
    const std::string key = "TITLE_00030045012000960800";
    const ItemList items = recordItems(path, key);
    // The comparison covers the order of the items too. TITLEBITMAP is the old file size because
    // the bitmap block is the first thing appended, starting where the note used to end.
    const ItemList expected = {{"TITLESEQNO", "0"},          {"TITLELEVEL", "2"},
                               {"TITLERECT", "120,45,800,96"}, {"TITLERECTORI", "120,45,800,96"},
                               {"TITLEBITMAP", std::to_string(before.size())}, {"TITLEPROTOCOL", "MORVO_RLE"},
                               {"TITLESTYLE", "1000123"}};
    EXPECT_EQ(items, expected);
    const std::string pixels = bitmapPixels(path, std::int32_t(before.size()), 800, 96);
    EXPECT_TRUE(pixels == expectedCut(grouped({1, 3}), {120, 45, 800, 96}, 0, 0)) << "strokes 1 and 3, not 2";
    // Stroke 1 runs along y 90 and the title begins at y 45, so its ink is in row 45 of the
    // bitmap.
    EXPECT_TRUE(hasInk(pixels.substr(45 * 800, 800)));
    // Row 65 is page row 110, where stroke 2 runs. It crosses the title's rectangle, so being left
    // out depends on the group numbers and not on its position.
    EXPECT_FALSE(hasInk(pixels.substr(65 * 800, 800))) << "stroke 2 is not grouped";
    EXPECT_GT(test::footerValue(path, iw::test::titleKey(1, 200, 100, 40, 300)), 0) << "other keys stay";
}

TEST_F(MarkingRecords, TitleLevelsKeysAndCuts) {
    addStrokes({{{150, 320}, {1300, 320}}, {{10, 60}, {150, 60}}});
    struct Row {
        std::string name;
        RectValues rect;
        std::vector<std::int32_t> grouped;
        std::string predictName;
        std::string key;
        std::string level;
        RectValues cut;    // of the page picture, its size the bitmap's
        int offsetX, offsetY;
    };
    // A rectangle leaving the page is drawn shifted so that its corner is at the origin, and the
    // cut is taken there. For x -30 the offset is (30, -45), which puts stroke 2 from y 60 on row
    // 15. The key then holds 0000 for x while TITLERECT keeps -30. For width 2000 the key and
    // TITLERECT keep 2000, and only the bitmap is narrowed to 1404.
    const std::vector<Row> rows = {
        {"a level of four digits at most", {120, 300, 800, 40}, {1}, "12345", "TITLE_00010300012000400800", "1234",
         {120, 300, 800, 40}, 0, 0},
        {"no level", {120, 300, 800, 40}, {1}, "none", "TITLE_00010300012000400800", "0", {120, 300, 800, 40}, 0, 0},
        {"no grouped stroke", {120, 300, 800, 40}, {77}, "2ab", "TITLE_00010300012000400800", "2",
         {120, 300, 800, 40}, 0, 0},
        {"a negative x", {-30, 45, 200, 30}, {2}, "2ab", "TITLE_00010045000000300200", "2", {0, 0, 200, 30}, 30, -45},
        {"wider than the page", {100, 300, 2000, 40}, {1}, "2ab", "TITLE_00010300010000402000", "2",
         {0, 0, kPageWidth, 40}, -100, -300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without the old bytes the next record would follow the previous one, and before.size()
        // would no longer be the offset of its bitmap.
        iw::test::writeFileBytes(path, before);
        common.dirtyPages = 3;
        TrailContainer stroke = titleStroke(row.rect, row.grouped);
        stroke.m_recogResult.predictName = row.predictName;
        ASSERT_EQ(createTitle(1, stroke), 0);
        expectAppendedOnce();
        const ItemList items = recordItems(path, row.key);
        EXPECT_EQ(itemValue(items, "TITLELEVEL"), row.level);
        EXPECT_EQ(itemValue(items, "TITLERECT"), rectText(row.rect));
        const std::string pixels = bitmapPixels(path, std::int32_t(before.size()), row.cut[2], row.cut[3]);
        EXPECT_TRUE(pixels == expectedCut(grouped(row.grouped), row.cut, row.offsetX, row.offsetY));
        // Number 77 belongs to no stroke. The title is still created, with a blank bitmap of full
        // size.
        EXPECT_EQ(hasInk(pixels), row.grouped[0] != 77);
    }
}

TEST_F(MarkingRecords, TwoRecordsOfOneRectangleShareTheirKey) {
    ASSERT_EQ(createTitle(1, titleStroke({120, 300, 800, 40}, {})), 0);
    // The second record goes into the note that already holds the first, with nothing restored in
    // between. The footer then lists the same key twice, and the note must still verify.
    ASSERT_EQ(createTitle(1, titleStroke({120, 300, 800, 40}, {})), 0);
    const auto keys = test::footerKeys(path);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "TITLE_00010300012000400800"), 2);
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
}

TEST_F(MarkingRecords, ALinkRecordTakesItsInfoParts) {
    const RectValues rect{500, 1400, 200, 50};
    const std::string base = rectText(rect);
    struct Row {
        std::string name;
        std::vector<std::string> parts;  // empty: the fixture's text, "none" but the rectangles
        ItemList expected;
    };
    // Builds the full expected list from the values of a link whose parts are "none", then
    // replaces the named ones in place so that the order stays. LINKBITMAP is again the old end of
    // the note.
    const auto record = [&](std::vector<std::pair<std::string, std::string>> changed) {
        ItemList items = {{"LINKTYPE", "0"},   {"LINKINOUT", "0"},      {"LINKBITMAP", std::to_string(before.size())},
                          {"LINKSTYLE", "0"},  {"LINKTIMESTAMP", ""},    {"LINKRECT", base},
                          {"LINKRECTORI", base}, {"LINKPROTOCAL", "MORVO_RLE"}, {"LINKFILE", ""},
                          {"LINKFILEID", ""},  {"PAGEID", ""},          {"OBJPAGE", "0"},
                          {"FONTSIZE", "0.000000"}, {"FONTPATH", ""},   {"FULLTEXT", ""},
                          {"SHOWTEXT", ""},    {"ANTI", "1"},           {"BOLD", "1"},
                          {"ITALIC", "0"}};
        for (const auto& [key, value] : changed)
            for (auto& item : items)
                if (item.first == key) item.second = value;
        return items;
    };
    // The given parts are listed in the order of the info text. The file, font path and both texts
    // are expected still in Base64, the other parts decoded. The eleventh part, "unused", appears
    // in no item.
    const std::vector<Row> rows = {
        {"every part none", {}, record({})},
        {"every part given",
         {"4", "1", "20000001", "1700000000", base, "510,1410,100,20", "/notes/b.note", "F-b", "P-7", "7", "unused",
          "font.ttf", "hello", "hi"},
         record({{"LINKTYPE", "4"},
                 {"LINKINOUT", "1"},
                 {"LINKSTYLE", "20000001"},
                 {"LINKTIMESTAMP", "1700000000"},
                 {"LINKRECTORI", "510,1410,100,20"},
                 {"LINKFILE", iw::test::base64Text("/notes/b.note")},
                 {"LINKFILEID", "F-b"},
                 {"PAGEID", "P-7"},
                 {"OBJPAGE", "7"},
                 {"FONTPATH", iw::test::base64Text("font.ttf")},
                 {"FULLTEXT", iw::test::base64Text("hello")},
                 {"SHOWTEXT", iw::test::base64Text("hi")}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        iw::test::writeFileBytes(path, before);
        common.dirtyPages = 3;
        ASSERT_EQ(createLink(2, linkStroke(rect, {}, row.parts)), 0);
        expectAppendedOnce();
        EXPECT_EQ(recordItems(path, iw::test::linkOutKey(2, 1400, 500, 50, 200)), row.expected);
        // The stroke groups nothing, so the bitmap is blank but still 200 x 50.
        EXPECT_FALSE(hasInk(bitmapPixels(path, std::int32_t(before.size()), 200, 50)));
    }
}

TEST_F(MarkingRecords, ALinkPartlyOffTheScreenIsDrawnShiftedToTheOrigin) {
    addStrokes({{{1310, 530}, {1400, 530}}});
    // The right edge is at 1600, past the page width of 1404, so this rectangle can't be cut from
    // the page where it stands.
    const RectValues rect{1300, 500, 300, 60};
    ASSERT_EQ(createLink(1, linkStroke(rect, {1})), 0);
    expectAppendedOnce();
    const std::string key = iw::test::linkOutKey(1, 500, 1300, 60, 300);
    EXPECT_EQ(itemValue(recordItems(path, key), "LINKRECT"), "1300,500,300,60");
    const std::string pixels = bitmapPixels(path, std::int32_t(before.size()), 300, 60);
    EXPECT_TRUE(pixels == expectedCut(grouped({1}), {0, 0, 300, 60}, -1300, -500));
    // The stroke runs from x 1310 to 1400 at y 530. Less the corner (1300, 500), that is row 30
    // from column 10 on.
    EXPECT_TRUE(hasInk(pixels.substr(30 * 300 + 10, 90))) << "the stroke at (10..100, 30) of the cut";
}

TEST_F(MarkingRecords, ATrimmedScreenScalesBothLinkRectangles) {
    common.screenRect = {0, 0, 702, 936};  // half the preset: a screen pixel is half a page pixel
    addStrokes({{{610, 1220}, {790, 1220}}});
    std::vector<std::string> parts(14, "");
    // Both rectangles are halved in the record: 1200,2400,400,100 becomes 600,1200,200,50, and
    // 1220,2420,200,40 becomes 610,1210,100,20. The key is made from the halved values.
    parts[4] = "1200,2400,400,100";
    parts[5] = "1220,2420,200,40";
    // The stroke's own rectangle is empty here. The rectangles come from the info text.
    ASSERT_EQ(createLink(1, linkStroke({}, {1}, parts)), 0);
    const ItemList items = recordItems(path, iw::test::linkOutKey(1, 1200, 600, 50, 200));
    EXPECT_EQ(itemValue(items, "LINKRECT"), "600,1200,200,50");
    EXPECT_EQ(itemValue(items, "LINKRECTORI"), "610,1210,100,20");
    // The stroke's rectangle leaves the screen, so the cut starts at the origin.
    const std::string pixels = bitmapPixels(path, std::int32_t(before.size()), 200, 50);
    EXPECT_TRUE(pixels == expectedCut(grouped({1}), {0, 0, 200, 50}, -600, -1200));
    // The strokes are not scaled: the one at y 1220 from x 610 to 790 lands on row 20 from column
    // 10, measured from the halved corner (600, 1200).
    EXPECT_TRUE(hasInk(pixels.substr(20 * 200 + 10, 180)));
}

TEST_F(MarkingRecords, RefusedStrokesLeaveTheNoteAsItWas) {
    std::vector<std::string> pageIdBreaksTheBlock(14, "");
    // Both rectangles are valid, so that the PAGEID below is the only reason for a refusal.
    pageIdBreaksTheBlock[4] = pageIdBreaksTheBlock[5] = "500,1400,200,50";
    pageIdBreaksTheBlock[8] = "x><PAGE1:0";
    TrailContainer shortInfo = linkStroke({500, 1400, 200, 50}, {});
    // The fifth part is a valid rectangle. What makes this text unusable is that the nine parts
    // after it are absent.
    shortInfo.m_kindInfo = "none,none,none,none," + iw::test::base64Text("500,1400,200,50");
    struct Row {
        std::string name;
        // The creation is kept as a function so that it runs inside the loop, after that row's log
        // capture has begun.
        std::function<std::int32_t()> create;
        std::int32_t status;
        std::string logLine;
    };
    const std::vector<Row> rows = {
        {"a title of width 0", [&] { return createTitle(1, titleStroke({120, 300, 0, 40}, {})); }, 5,
         "formatRectByRotationType dstRect error"},
        {"a link of width 0", [&] { return createLink(1, linkStroke({500, 1400, 0, 50}, {})); }, 5,
         "formatRectByRotationType error"},
        {"a link info of five parts", [&] { return createLink(1, shortInfo); }, 5, ""},
        {"a PAGEID that would end its item", [&] { return createLink(1, linkStroke({}, {}, pageIdBreaksTheBlock)); },
         18, "write moudle into file failed"},
        {"a title on a missing page", [&] { return createTitle(9, titleStroke({120, 300, 800, 40}, {})); }, 17,
         "fetchIndexFilefeaPagefea error"},
        {"a link on a missing page", [&] { return createLink(9, linkStroke({500, 1400, 200, 50}, {})); }, 14,
         "fetchIndex error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        EXPECT_EQ(row.create(), row.status);
        if (!row.logLine.empty()) {
            EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(row.logLine));
        }
        // No row restores the note, so this also shows that the next row starts from the same
        // bytes.
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_EQ(common.dirtyPages, 3);
    }
    // Points the fixture at a note that doesn't exist. This comes last because the checks above
    // read the file at `path`.
    path = folder.file("missing.note");
    EXPECT_EQ(createTitle(1, titleStroke({120, 300, 800, 40}, {})), 30);
}

TEST_F(MarkingRecords, AFailureAtAnyWritePointLeavesTheNoteAsItWas) {
    addStrokes({{{150, 320}, {1300, 320}}});
    const std::vector<std::function<std::int32_t()>> creators = {
        [&] { return createTitle(1, titleStroke({120, 300, 800, 40}, {1})); },
        [&] { return createLink(1, linkStroke({500, 1400, 200, 50}, {1})); }};
    for (std::size_t creator = 0; creator < creators.size(); ++creator) {
        iw::test::writeFileBytes(path, before);
        // A successful run counts the write points, which gives the range of the loop below.
        const int points = test::countWritePoints([&] { ASSERT_EQ(creators[creator](), 0); });
        // With a count of 0 the loop would check nothing and the test would pass, so a minimum is
        // required.
        ASSERT_GE(points, 5);
        for (int failing = 1; failing <= points; ++failing) {
            SCOPED_TRACE("creator " + std::to_string(creator) + " write point " + std::to_string(failing));
            // Each failing run starts from the old note, so what is found afterwards is the effect
            // of that one failure.
            iw::test::writeFileBytes(path, before);
            common.dirtyPages = 3;
            test::withWritePointFailing(failing, [&] { EXPECT_NE(creators[creator](), 0); });
            EXPECT_EQ(readFileBytes(path), before);
            EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
            EXPECT_EQ(common.dirtyPages, 3);
        }
    }
}

TEST_F(MarkingRecords, TheProcessorsCreateARecordPerStrokeOfTheirKind) {
    const TrailContainer title = titleStroke({120, 300, 800, 40}, {});
    const TrailContainer link = linkStroke({500, 1400, 200, 50}, {});
    // Both processors get the same two strokes. Each must make a record of its own kind and pass
    // over the other stroke without failing.
    ASSERT_TRUE(processTitleByTrails(common, path, 2, {title, link}, TrailRecordMode::Create));
    ASSERT_TRUE(processLinkByTrails(common, path, 2, {title, link}, TrailRecordMode::Create));
    const auto created = test::footerKeys(path);
    EXPECT_THAT(created, Contains("TITLE_00020300012000400800"));
    EXPECT_THAT(created, Contains(iw::test::linkOutKey(2, 1400, 500, 50, 200)));
    // The fixture's title is on page 1, so a key with this prefix can only come from the calls
    // above.
    const auto pageTwoTitle = [](const std::string& key) { return key.starts_with("TITLE_0002"); };
    EXPECT_EQ(std::count_if(created.begin(), created.end(), pageTwoTitle), 1) << "no title of the link stroke";
    // The count rises by one for each record: 3 at the start, then the title and the link.
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 5);

    // The first failure stops the list: the stroke before it has its record, the one after none.
    LogCapture log;
    EXPECT_FALSE(processTitleByTrails(common, path, 3,
                                      {titleStroke({120, 300, 800, 40}, {}), titleStroke({120, 300, 0, 40}, {}),
                                       titleStroke({120, 500, 800, 40}, {})},
                                      TrailRecordMode::Create));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("createPageTitle error"));
    const auto keys = test::footerKeys(path);
    // Records made before the failure are kept, so a false result doesn't mean that the note is
    // unchanged.
    EXPECT_THAT(keys, Contains("TITLE_00030300012000400800"));
    EXPECT_THAT(keys, testing::Not(Contains("TITLE_00030500012000400800")));
}

}  // namespace
}  // namespace notecore
