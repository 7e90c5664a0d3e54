// Machine types, page sizes, the process-wide geometry and the rectangle conversions.

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"
#include "geometry_printers.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;
using testing::HasSubstr;

// Each test starts from the geometry before any initialisation.
class Geometry : public testing::Test {
protected:
    // The geometry belongs to the process, so it is reset on both sides of a test: neither an
    // earlier test nor a later one sees the machine type set here.
    Geometry() { resetGeometry(); }
    ~Geometry() override { resetGeometry(); }
};

TEST_F(Geometry, MachineTypesAndModelCodes) {
    // Types without a name of their own, here 7 and 0, fall back to IBIS.
    for (const auto& [type, name] : {std::pair{2, "WREN"}, {3, "KESTREL"}, {4, "IBIS"}, {5, "HERON"}, {7, "IBIS"}, {0, "IBIS"}}) {
        EXPECT_EQ(machineTypeName(type), name) << type;
    }
    // Names match by exact case, and an unknown or empty one gives 4. PLOVER shares type 4 with
    // IBIS, so turning it into a type and back yields IBIS.
    for (const auto& [name, type] : {std::pair{"WREN", 2}, {"KESTREL", 3}, {"IBIS", 4}, {"PLOVER", 4}, {"HERON", 5}, {"", 4}, {"heron", 4}}) {
        EXPECT_EQ(machineTypeFromName(name), type) << name;
    }
    // The result depends on the argument order: 1 when the second device has the larger page, 2
    // when the first has. Types 3 and 4 differ yet give 0, as both have 1404 x 1872 pages.
    EXPECT_EQ(isDiffMachineType(3, 5), 1);
    EXPECT_EQ(isDiffMachineType(5, 3), 2);
    EXPECT_EQ(isDiffMachineType(5, 5), 0);
    EXPECT_EQ(isDiffMachineType(3, 4), 0);
}

TEST_F(Geometry, PageSizesByOrientationAndModel) {
    // Orientations from 2000 on are enlarged by 4/3 over the base size: 1872 becomes 2496, and
    // 2560 becomes 3413.33, which is taken up to 3414. The long side is horizontal for 2000 and
    // 2180 but vertical for 2090 and 2270. The unknown 1234 gets the plain portrait size.
    const struct {
        std::int32_t orientation;
        const char* model;
        std::int32_t width, height, baseWidth, baseHeight;
    } rows[] = {
        {1000, "KESTREL", 1404, 1872, 1404, 1872}, {1180, "IBIS", 1404, 1872, 1404, 1872},
        {1090, "KESTREL", 1872, 1404, 1872, 1404}, {1270, "HERON", 2560, 1920, 2560, 1920},
        {2000, "KESTREL", 2496, 1872, 1872, 1404}, {2180, "HERON", 3414, 2560, 2560, 1920},
        {2090, "HERON", 2560, 3414, 1920, 2560},   {2270, "WREN", 1872, 2496, 1404, 1872},
        {1234, "HERON", 1920, 2560, 1920, 2560},
    };
    for (const auto& row : rows) {
        const PageSize made = makePageSize(row.orientation, row.model);
        EXPECT_EQ(made, (PageSize{row.width, row.height, row.orientation})) << row.orientation << " " << row.model;
        // Starts with wrong values in all three fields, so the comparison shows that the
        // orientation is stored along with the size.
        PageSize set{1, 1, 0};
        setPageSizeByOrientation(set, row.orientation, row.model);
        EXPECT_EQ(set, made);
        // basePageSize reads the orientation from the record it fills, so it must be set before
        // the call.
        PageSize base{0, 0, row.orientation};
        basePageSize(base, row.model);
        EXPECT_EQ(base, (PageSize{row.baseWidth, row.baseHeight, row.orientation})) << row.orientation;
    }
    LogCapture log;
    // An unknown orientation still yields a usable portrait size and keeps its value in the
    // record; the error line is the sign that it was replaced by a default.
    PageSize unknown{0, 0, 1234};
    getCimagesize(unknown, "KESTREL");
    EXPECT_EQ(unknown, (PageSize{1404, 1872, 1234}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iRotationType error, use ROTATION_0, orientation:1234"));
}

TEST_F(Geometry, CurrentPageSizeFollowsTheLastInitialisation) {
    // Nothing has been initialised yet, so this is the enlarged 1404 x 1872 page, with 1404 * 4/3
    // = 1872 and 1872 * 4/3 = 2496.
    PageSize size{0, 0, 2090};
    currentPageSize(size);
    EXPECT_EQ(size, (PageSize{1872, 2496, 2090}));
    setGeometryForMachineType(5);
    for (const auto& [orientation, width, height] :
         {std::tuple{1000, 1920, 2560}, {1270, 2560, 1920}, {2180, 3414, 2560}, {2090, 2560, 3414}, {17, 1920, 2560}}) {
        PageSize current{0, 0, orientation};
        currentPageSize(current);
        EXPECT_EQ(current, (PageSize{width, height, orientation})) << orientation;
    }
}

// Two writers switch between two known records while two readers copy the current one. A copy that
// mixed fields of both would equal neither and be counted.
TEST_F(Geometry, ThreadsSeeWholeRecordsOnly) {
    // The setter returns the record it has put in place, which gives the readers their two
    // permitted values.
    const PageGeometry small = setGeometryForMachineType(3);
    const PageGeometry large = setGeometryForMachineType(5);
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer) {
        threads.emplace_back([&, writer] {
            for (int round = 0; round < 2000; ++round) setGeometryForMachineType(writer == 0 ? 3 : 5);
        });
    }
    for (int reader = 0; reader < 2; ++reader) {
        threads.emplace_back([&] {
            while (!stop) {
                const PageGeometry seen = currentGeometry();
                if (seen != small && seen != large) ++mixed;
            }
        });
    }
    // The writers are joined before stop is set, so the readers keep looking for as long as writes
    // go on. Joining a reader before setting stop would wait forever.
    threads[0].join();
    threads[1].join();
    stop = true;
    threads[2].join();
    threads[3].join();
    EXPECT_EQ(mixed, 0);
}

TEST_F(Geometry, ScaleAndClipRectangles) {
    // The factor is 1920 / 1404: 10 becomes 13.68 and rounds to 14, 100 becomes 136.75 and rounds
    // to 137.
    EXPECT_EQ(scaleRect({10, 10, 100, 100}, 1.3675214f), (Rect{14, 14, 137, 137}));
    // -10 * 0.25 is -2.5 and goes to -3, while 2 * 0.25 is 0.5 and goes to 1.
    EXPECT_EQ(scaleRect({-10, 5, 2, 3}, 0.25f), (Rect{-3, 1, 1, 1})) << "halves away from zero";
    // Clipped to 1404 x 1872: the 10 columns left of the page go, leaving a width of 90, and of
    // the rows 1800 to 2000 those below 1872 remain, a height of 72.
    Rect rect{-10, 1800, 100, 200};
    EXPECT_TRUE(formatRectByRotationType(rect, 1000, "KESTREL"));
    EXPECT_EQ(rect, (Rect{0, 1800, 90, 72}));
    // Lies wholly to the right of the 2560 wide page: the rectangle becomes empty, but the call
    // still returns true.
    rect = {3000, 0, 10, 10};
    EXPECT_TRUE(formatRectByRotationType(rect, 2090, "HERON"));
    EXPECT_EQ(rect, Rect{});
}

// The factors are 1920 / 1404 from the small model to the large, 1404 / 1920 = 0.73125 back, and
// 4/3 for an enlarged screen, so 100 becomes 137, 73 or 133. When page and screen orientation do
// not fit together, the rectangle comes back unchanged.
TEST_F(Geometry, PageToScreen) {
    setGeometryForMachineType(3);
    const Rect page{10, 10, 100, 100};
    const struct {
        const char* name;
        std::int32_t orientation, rotation;
        const char *fileModel, *currentModel;
        Rect expected;
    } rows[] = {
        {"same model, same rotation", 1000, 1180, "KESTREL", "KESTREL", page},
        {"small file on large device", 1000, 1000, "KESTREL", "HERON", {14, 14, 137, 137}},
        {"large file on small device", 1090, 1270, "HERON", "IBIS", {7, 7, 73, 73}},
        {"portrait page, enlarged screen", 1000, 2090, "KESTREL", "KESTREL", {13, 13, 133, 133}},
        {"landscape page, enlarged screen", 1090, 2000, "KESTREL", "KESTREL", {13, 13, 133, 133}},
        {"portrait page, landscape screen", 1000, 1090, "KESTREL", "KESTREL", page},
        {"unknown page orientation", 1234, 1000, "KESTREL", "KESTREL", page},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(pageRectToScreenRect(page, row.orientation, row.rotation, row.fileModel, row.currentModel), row.expected)
            << row.name;
    }
    LogCapture log;
    pageRectToScreenRect(page, 1000, 1090, "KESTREL", "KESTREL");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iRotationType error"));
}

// A trimmed screen scales by its share of the page, 702 / 1404 = 0.5, and an enlarged one by 3/4,
// where 7.5 rounds to 8. An unknown rotation leaves the rectangle alone even though the models
// differ.
TEST_F(Geometry, ScreenToPage) {
    setGeometryForMachineType(3);
    const Rect screen{10, 10, 100, 100};
    const Rect full{0, 0, 1404, 1872};
    const struct {
        const char* name;
        std::int32_t rotation, orientation;
        const char *currentModel, *fileModel;
        Rect contextScreen, expected;
    } rows[] = {
        {"untrimmed portrait", 1000, 1180, "KESTREL", "KESTREL", full, screen},
        {"trimmed portrait", 1000, 1000, "KESTREL", "KESTREL", {0, 0, 702, 936}, {5, 5, 50, 50}},
        {"trimmed landscape", 1270, 1090, "KESTREL", "KESTREL", {0, 0, 936, 702}, {5, 5, 50, 50}},
        {"enlarged landscape", 2000, 1090, "KESTREL", "KESTREL", full, {8, 8, 75, 75}},
        {"enlarged portrait", 2270, 1000, "KESTREL", "KESTREL", full, {8, 8, 75, 75}},
        {"large file", 1000, 1000, "KESTREL", "HERON", full, {14, 14, 137, 137}},
        {"page orientation does not match", 1000, 1090, "KESTREL", "KESTREL", full, screen},
        {"unknown rotation", 1001, 1000, "KESTREL", "HERON", full, screen},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(screenRectToPageRect(screen, row.rotation, row.orientation, row.currentModel, row.fileModel,
                                       row.contextScreen),
                  row.expected)
            << row.name;
    }
    LogCapture log;
    EXPECT_EQ(screenRectToPageRect(screen, 1000, 1090, "KESTREL", "KESTREL", full), screen);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("iPageOrientation error"));
}

TEST_F(Geometry, PagePixelsToDigitizerUnits) {
    // Page 1404 x 1872: x' = y * a / 1871, y' = (1404 - x - w - 1) * b / 1403.
    const Rect mapped = mapPointToImage({100, 200, 300, 400}, 20967, 15725, 1000, 3);
    EXPECT_EQ(mapped, (Rect{2241, 11242, 4483, 3362}));
    // These maxima make both factors 1, which shows the bare turn: the page's origin lands at y
    // 1403.
    EXPECT_EQ(mapPointToImage({0, 0, 0, 0}, 1871, 1403, 1000, 3), (Rect{0, 1403, 0, 0}));
}

TEST_F(Geometry, FirstStrokeWithASize) {
    TrailList trails(3);
    // Has a maxX but no maxY, so it is passed over and the third stroke supplies the size.
    trails[1].maxX = 20967;
    trails[2].maxX = 5;
    trails[2].maxY = 6;
    std::int16_t size[2] = {-1, -1};
    firstTrailSize(size, trails);
    EXPECT_EQ(size[0], 5);
    EXPECT_EQ(size[1], 6);
    // With no stroke that has a size, the output keeps what the caller put there.
    std::int16_t untouched[2] = {-1, -1};
    firstTrailSize(untouched, TrailList(2));
    EXPECT_EQ(untouched[0], -1);
}

TEST_F(Geometry, TextLinkDumpNamesThePointsRectOnTheCurrentPage) {
    TrailContainer link;
    link.m_trailType = 25000001;
    link.maxX = 1404;
    link.maxY = 1872;
    link.m_emrPointAxis = 0;
    // The ends are inclusive: x from 10 to 110 is a width of 101. On the large page 10 and 110
    // become 14 and 150, a width of 137, and 20 and 220 become 27 and 301, a height of 275.
    link.m_points = {{10, 20}, {110, 220}, {50, 60}};
    LogCapture log;
    logTrails({link});
    setGeometryForMachineType(5);  // the large page: points scale by 1920 / 1404 and 2560 / 1872
    logTrails({link});
    // Another trail type adds no rectangle line, so the list below has two entries for three
    // calls.
    link.m_trailType = 20000000;
    logTrails({link});
    std::vector<std::string> rects;
    for (const std::string& line : log.messages(google::GLOG_INFO)) {
        if (line.starts_with("text link points rect:")) rects.push_back(line);
    }
    EXPECT_THAT(rects, testing::ElementsAre("text link points rect:10,20,101,201", "text link points rect:14,27,137,275"));
}

}  // namespace
}  // namespace notecore
