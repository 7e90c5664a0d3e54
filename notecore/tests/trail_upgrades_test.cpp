// The per-stroke conversions of older notes: the widening of title and link kind texts with
// their outlines, the colour upgrade and the title text upgrade.

#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "kind_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notecore {
namespace {

using test::kindText;

// Checks the conversions that bring older strokes up to date: widenKindText takes title and link
// texts from ten fields to fourteen and replaces their points with an outline, upgradeTrailColor
// maps grey values and sets two flags, and upgradeTitleText renumbers a title. narrowFields and
// annotationStroke build the input, and decodeKindFields makes the resulting text comparable. The
// last test goes through strokeSourceForVersion, where the version string decides which conversion
// a stroke gets.
constexpr std::int32_t kRenumberedTitle = 1048254;
constexpr std::int32_t kLink = 24000001;

std::vector<std::string> narrowFields(std::int32_t type) {
    // Field 2 repeats the stroke type, so a renumbering has to change both m_trailType and the
    // text.
    return {"1", "title", std::to_string(type), "none", "120,45,300,60", "120,45,300,60", "6", "7", "8", "9"};
}

TrailContainer annotationStroke(std::int32_t type, std::vector<std::string> fields, bool trailingComma = false) {
    TrailContainer trail;
    trail.m_trailType = type;
    trail.m_kindInfo = kindText(fields, trailingComma);
    trail.maxX = 20967;
    trail.maxY = 15725;
    // The flag, the three points and their parallel lists all differ from what widening leaves, so
    // a step left out shows up.
    trail.m_renderFlag = 0;
    trail.m_points = {{1, 2}, {3, 4}, {5, 6}};
    trail.pressures = {7, 8, 9};
    trail.angles = {{1, 1}, {2, 2}, {3, 3}};
    trail.flagDraw = {false, true, false};
    return trail;
}

TEST(TrailUpgrades, SplitKeepsEmptyPiecesBetweenDelimiters) {
    // Field positions depend on this: if the empty field 3 were dropped, the rectangle would move
    // from field 4 to 3.
    EXPECT_EQ(splitString("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
}

TEST(TrailUpgrades, WideningATitleGivesFourteenFieldsAndTheTwoCorners) {
    TrailContainer trail = annotationStroke(kRenumberedTitle, narrowFields(kRenumberedTitle));
    ASSERT_EQ(widenKindText(trail), KindTextWidening::Widened);

    std::vector<std::string> expected = narrowFields(kRenumberedTitle);
    expected[3] = "";  // "none" comes out as an empty field
    expected.insert(expected.end(), {"0", "none", "none", "none"});  // added as texts, Base64-encoded
    EXPECT_EQ(decodeKindFields(trail.m_kindInfo), expected);
    EXPECT_EQ(trail.m_kindInfo.back(), ',');
    // An empty field 3 stands as two adjacent commas, whereas the added "none" texts are encoded
    // and so come back as "none".
    EXPECT_NE(trail.m_kindInfo.find(",,"), std::string::npos);

    const Rect d = mapRectToDigitizer({120, 45, 300, 60}, 20967, 15725, 1000, "IBIS");
    EXPECT_EQ(trail.m_points, (std::vector<IntPoint>{{d.x, d.y}, {d.x + d.width, d.y + d.height}}));
    EXPECT_EQ(trail.pressures, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(trail.angles, (std::vector<AnglePair>{{}, {}}));
    EXPECT_EQ(trail.flagDraw, (std::vector<bool>{true, true}));
    EXPECT_EQ(trail.m_renderFlag, 1);
}

TEST(TrailUpgrades, WideningALinkGivesItsClosedOutline) {
    TrailContainer trail = annotationStroke(kLink, narrowFields(kLink));
    ASSERT_EQ(widenKindText(trail), KindTextWidening::Widened);
    const Rect d = mapRectToDigitizer({120, 45, 300, 60}, 20967, 15725, 1000, "IBIS");
    const IntPoint far{d.x + d.width, d.y + d.height};
    // Starts and ends at the far corner: for a rectangle at 0,0 with width 4 and height 2 the
    // points are (4,2), (4,0), (0,0), (0,2), (4,2).
    EXPECT_EQ(trail.m_points, (std::vector<IntPoint>{far, {d.x + d.width, d.y}, {d.x, d.y}, {d.x, d.y + d.height}, far}));
    EXPECT_EQ(trail.flagDraw.size(), 5u);
    EXPECT_EQ(decodeKindFields(trail.m_kindInfo).size(), kWideKindFields);
}

TEST(TrailUpgrades, WideningLeavesOtherCountsAndOtherStrokesAsTheyAre) {
    struct Row {
        const char* name;
        std::int32_t type;
        std::size_t fields;
        KindTextWidening expected;
    };
    // The last row has the right field count, so its type alone must stop the widening; the others
    // have a fitting type and stop on the count.
    const Row rows[] = {
        {"nine fields", kRenumberedTitle, 9, KindTextWidening::WrongFieldCount},
        {"eleven fields", kLink, 11, KindTextWidening::WrongFieldCount},
        {"fourteen fields", kRenumberedTitle, 14, KindTextWidening::AlreadyWide},
        {"ordinary stroke", 0, 10, KindTextWidening::NotAnnotation},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> fields(row.fields, "x");
        const TrailContainer original = annotationStroke(row.type, fields, row.fields == 14);
        TrailContainer trail = original;
        EXPECT_EQ(widenKindText(trail), row.expected);
        EXPECT_EQ(trail, original);
    }
}

TEST(TrailUpgrades, ColourUpgradeSetsFlagsGreysAndTitleType) {
    struct Row {
        std::int32_t colour;
        std::int32_t expected;
    };
    // 0 and 255 keep their colour, but both flags are set for them as well.
    for (const Row row : {Row{48, 157}, Row{49, 158}, Row{80, 201}, Row{81, 202}, Row{0, 0}, Row{255, 255}}) {
        TrailContainer trail;
        trail.penColor = row.colour;
        // A new stroke already has 1 in both, so without the zeros the checks below would pass
        // even if nothing were set.
        trail.m_renderFlag = 0;
        trail.m_drawVersion = 0;
        upgradeTrailColor(trail);
        EXPECT_EQ(trail.penColor, row.expected) << row.colour;
        EXPECT_EQ(trail.m_renderFlag, 1);
        EXPECT_EQ(trail.m_drawVersion, 1);
    }

    std::vector<std::string> wide = narrowFields(kRenumberedTitle);
    wide.insert(wide.end(), {"0", "none", "none", "none", "fifteenth"});
    TrailContainer title = annotationStroke(kRenumberedTitle, wide, true);
    upgradeTrailColor(title);
    EXPECT_EQ(title.m_trailType, 1157254);
    const std::vector<std::string> fields = decodeKindFields(title.m_kindInfo);
    ASSERT_EQ(fields.size(), kWideKindFields);  // the fifteenth is dropped
    EXPECT_EQ(fields[2], "1157254");
    EXPECT_EQ(fields[3], "");
    EXPECT_EQ(title.m_points.size(), 3u);  // the colour upgrade keeps the points
}

TEST(TrailUpgrades, TitleTextUpgradeRenumbersTwoStylesOnly) {
    struct Row {
        std::int32_t type;
        std::int32_t expected;
    };
    // The whole number has to match: 1048255 is one above a renumbered style and keeps its value
    // in the type and in field 2.
    for (const Row row : {Row{1048254, 1157254}, Row{1080000, 1201000}, Row{1048255, 1048255}}) {
        EXPECT_EQ(upgradedTitleStyle(row.type), row.expected);
        std::vector<std::string> wide = narrowFields(row.type);
        wide.insert(wide.end(), {"0", "none", "none", "none"});
        TrailContainer trail = annotationStroke(row.type, wide, true);
        trail.upgradeTitleText();
        EXPECT_EQ(trail.m_trailType, row.expected);
        EXPECT_EQ(decodeKindFields(trail.m_kindInfo)[2], std::to_string(row.expected));
    }
}

TEST(TrailUpgrades, TitleTextUpgradeLeavesAShortTextUnchanged) {
    // The style would be renumbered, but ten fields are too few, so even m_trailType stays; a
    // narrow title has to be widened first.
    const TrailContainer original = annotationStroke(kRenumberedTitle, narrowFields(kRenumberedTitle));
    TrailContainer trail = original;
    trail.upgradeTitleText();
    EXPECT_EQ(trail, original);
}

TEST(TrailUpgrades, StrokeSourcesConvertTheStrokesOfTheTwoLateVersions) {
    const auto convert = [](std::string_view version, TrailContainer& trail) {
        const StrokeSource& source = strokeSourceForVersion(version);
        // A source may have no conversion; that counts as 0, the same result as a conversion that
        // worked.
        return source.convert ? source.convert(trail) : 0;
    };
    TrailContainer narrow = annotationStroke(kRenumberedTitle, narrowFields(kRenumberedTitle));
    EXPECT_EQ(convert("IW_FILE_VER_20220013", narrow), 0);
    EXPECT_EQ(decodeKindFields(narrow.m_kindInfo).size(), kWideKindFields);
    TrailContainer wrong = annotationStroke(kLink, std::vector<std::string>(11, "x"));
    // Eleven fields cannot be widened, and the caller learns of it through the result 13.
    EXPECT_EQ(convert("IW_FILE_VER_20220013", wrong), 13);

    TrailContainer grey;
    grey.penColor = 48;
    EXPECT_EQ(convert("IW_FILE_VER_20230014", grey), 0);
    EXPECT_EQ(grey.penColor, 157);
    // Conversion goes by version and not by age: 20220011 sorts before both converted versions,
    // yet its colour 48 stays too.
    for (const std::string_view later : {"IW_FILE_VER_20230015", "IW_FILE_VER_20260016", "IW_FILE_VER_20220011"}) {
        TrailContainer kept;
        kept.penColor = 48;
        EXPECT_EQ(convert(later, kept), 0);
        EXPECT_EQ(kept.penColor, 48) << later;
    }
}

}  // namespace
}  // namespace notecore
