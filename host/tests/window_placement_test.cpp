#include "host_core/window_placement.h"

#include "host_core/main_window_host.h"
#include "registry/registry.h"
#include "test_support/wait_until.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace iw::host {
namespace {

using registry::Hive;
using registry::Key;

class FakeMonitors final : public MonitorProvider {
public:
    explicit FakeMonitors(std::vector<Monitor> all) : all_(std::move(all)) {}
    std::vector<Monitor> monitors() const override { return all_; }

private:
    std::vector<Monitor> all_;
};

// A 1920 x 1080 primary monitor with a 40 px bar at the bottom, and a second monitor far right.
const Monitor kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
const Monitor kFarRight{{32000, 0, 34000, 1080}, {32000, 0, 34000, 1080}, false};
const FakeMonitors kTwoMonitors({kPrimary, kFarRight});
const PlacementRecord kDefaultOnTwo{320, 90, 1280, 860, 2, true};

using Stored = std::map<std::u16string, std::int32_t>;

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { Key::root(Hive::kCurrentUser).deleteTree(kPlacementKey); }
    void TearDown() override { Key::root(Hive::kCurrentUser).deleteTree(kPlacementKey); }

    static void store(const Stored& values) {
        Key key;
        ASSERT_EQ(Key::root(Hive::kCurrentUser).create(kPlacementKey, registry::kRead | registry::kSetValue, key), registry::kSuccess);
        for (const auto& [name, number] : values) key.setDword(name, static_cast<std::uint32_t>(number));
    }
    static std::optional<Stored> stored() {
        Key key;
        if (Key::root(Hive::kCurrentUser).open(kPlacementKey, registry::kRead, key) != registry::kSuccess) return std::nullopt;
        Stored values;
        for (const std::u16string name : {u"X", u"Y", u"Width", u"Height", u"MonitorCount"}) {
            registry::Value value;
            if (key.queryValue(name, value) != registry::kSuccess) continue;
            EXPECT_EQ(value.type, std::uint32_t(registry::ValueType::kDword));
            std::uint32_t number = 0;
            for (std::size_t i = 0; i < value.data.size(); ++i) number |= std::uint32_t(value.data[i]) << (8 * i);
            values[name] = static_cast<std::int32_t>(number);
        }
        return values;
    }
};

TEST_F(WindowPlacementTest, LoadingChecksLimitsAndMonitors) {
    const Stored valid{{u"X", 100}, {u"Y", 80}, {u"Width", 1000}, {u"Height", 700}, {u"MonitorCount", 2}};
    auto with = [&](std::u16string name, std::optional<std::int32_t> number) {
        Stored values = valid;
        if (number)
            values[name] = *number;
        else
            values.erase(name);
        return values;
    };
    const struct {
        const char* name;
        Stored values;
        PlacementRecord expected;
        bool keyKept;
    } cases[] = {
        {"within limits, on a monitor", valid, {100, 80, 1000, 700, 2, true}, true},
        {"width 799", with(u"Width", 799), kDefaultOnTwo, false},
        {"height 4,321", with(u"Height", 4321), kDefaultOnTwo, false},
        {"X 32,768 (on the far monitor)", with(u"X", 32768), {32768, 80, 1000, 700, 2, true}, true},
        {"X 32,769", with(u"X", 32769), kDefaultOnTwo, false},
        {"X -32,769", with(u"X", -32769), kDefaultOnTwo, false},
        {"another monitor count", with(u"MonitorCount", 3), kDefaultOnTwo, true},
        {"no monitor count", with(u"MonitorCount", std::nullopt), {100, 80, 1000, 700, 0, true}, true},
        {"corners and centre off, overlapping the far monitor",
         {{u"X", 31000}, {u"Y", -500}, {u"Width", 4000}, {u"Height", 600}, {u"MonitorCount", 2}},
         {31000, -500, 4000, 600, 2, true},
         true},
        {"off every monitor", with(u"Y", 20000), kDefaultOnTwo, true},
        {"no width", with(u"Width", std::nullopt), {}, true},
    };
    for (const auto& c : cases) {
        Key::root(Hive::kCurrentUser).deleteTree(kPlacementKey);
        store(c.values);
        EXPECT_EQ(LoadWindowPlacement(kTwoMonitors), c.expected) << c.name;
        EXPECT_EQ(stored().has_value(), c.keyKept) << c.name;
        if (c.keyKept) {
            EXPECT_EQ(*stored(), c.values) << c.name << ": the key as it was";
        }
    }
    Key::root(Hive::kCurrentUser).deleteTree(kPlacementKey);
    EXPECT_EQ(LoadWindowPlacement(kTwoMonitors), PlacementRecord{}) << "nothing stored";
    EXPECT_EQ(StartPlacement(kTwoMonitors), kDefaultOnTwo);
}

TEST_F(WindowPlacementTest, TheDefaultIsCentredOnThePrimaryWorkArea) {
    const struct {
        const char* name;
        std::vector<Monitor> monitors;
        PlacementRecord expected;
    } cases[] = {
        {"a large work area", {kFarRight, kPrimary}, kDefaultOnTwo},
        {"a work area under 1280 x 860", {{{0, 0, 1124, 818}, {100, 50, 1124, 818}, true}}, {100, 50, 1024, 768, 1, true}},
        {"a narrow work area", {{{0, 0, 1000, 1080}, {0, 0, 1000, 1080}, true}}, {0, 110, 1000, 860, 1, true}},
        {"no monitor information", {}, {10, 10, 1280, 860, 0, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultWindowPlacement(FakeMonitors(c.monitors)), c.expected) << c.name;
}

TEST_F(WindowPlacementTest, FittingPullsTheWindowIntoTheWorkArea) {
    const FakeMonitors one({kPrimary});
    const struct {
        const char* name;
        PlacementRecord given;
        PlacementRecord expected;
    } cases[] = {
        {"inside", {100, 80, 1000, 700, 0, true}, {100, 80, 1000, 700, 1, true}},
        {"within 100 px of the left edge", {-1200, 80, 1280, 860, 0, true}, {0, 80, 1280, 860, 1, true}},
        {"past the right edge - 100", {1850, 80, 1280, 860, 0, true}, {640, 80, 1280, 860, 1, true}},
        {"above the top", {100, -50, 1280, 860, 0, true}, {100, 0, 1280, 860, 1, true}},
        {"past the bottom - 100", {100, 1000, 1280, 860, 0, true}, {100, 180, 1280, 860, 1, true}},
        {"too small", {100, 80, 500, 400, 0, true}, {100, 80, 800, 600, 1, true}},
        {"on no monitor", {5000, 80, 1280, 860, 0, true}, {320, 90, 1280, 860, 1, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitPlacementToMonitor(one, c.given), c.expected) << c.name;
}

TEST_F(WindowPlacementTest, SavingWritesTheNormalRectangleOfAShownWindowOnly) {
    const Rect normal{100, 80, 1100, 780};
    const struct {
        const char* name;
        WindowSnapshot window;
    } skipped[] = {
        {"no window", {false, true, false, normal}},
        {"hidden", {true, false, false, normal}},
        {"minimised", {true, true, true, normal}},
        {"too narrow", {true, true, false, {100, 80, 899, 780}}},
        {"off every monitor", {true, true, false, {5000, 80, 6000, 780}}},
    };
    for (const auto& c : skipped) {
        SaveWindowPlacement(kTwoMonitors, c.window);
        EXPECT_FALSE(stored().has_value()) << c.name;
    }
    SaveWindowPlacement(kTwoMonitors, {true, true, false, normal});
    EXPECT_EQ(stored(), (Stored{{u"X", 100}, {u"Y", 80}, {u"Width", 1000}, {u"Height", 700}, {u"MonitorCount", 2}}));
    SaveWindowPlacement(kTwoMonitors, {true, true, false, {-300, -20, 900, 680}});
    EXPECT_EQ(StartPlacement(kTwoMonitors), (PlacementRecord{-300, 0, 1200, 700, 2, true})) << "stored, then fitted";
}

TEST_F(WindowPlacementTest, AMaximisedWindowsSnapshotIsItsNormalRectangle) {
    QWidget window;
    window.setGeometry(100, 80, 1000, 700);
    window.show();
    const Rect normal = snapshotOf(&window).normal;
    EXPECT_EQ(normal.width(), window.frameGeometry().width());
    window.showMaximized();
    ASSERT_TRUE(test::waitUntil([&] { return window.isMaximized(); }));
    EXPECT_EQ(snapshotOf(&window).normal, normal);
    window.hide();
    EXPECT_FALSE(snapshotOf(&window).visible);
    EXPECT_FALSE(snapshotOf(nullptr).exists);
}

}  // namespace
}  // namespace iw::host
