// Exports: the strokes as pointer events, the parts, the engine's answer.

#include "ink_export_fixture.h"
#include "sdk_stand_in/recognition.h"

#include <nlohmann/json.hpp>

#include <thread>

namespace ink_export::test {
namespace {

using iink::PointerEventType;

// Keeps the order of the events, so a comparison checks the sequence as well as the types.
std::vector<PointerEventType> typesOf(const iink::stand_in::Call& call) {
    std::vector<PointerEventType> types;
    for (const auto& event : call.events) types.push_back(event.eventType);
    return types;
}

// Gives one label per recognised line, its words joined by spaces, such as "en_US:3 en_US:1". The
// text must be JSON: an empty export makes parse throw, so tests that expect a failed export
// compare the text itself.
std::vector<std::string> labelsOf(const std::string& jiix) {
    std::vector<std::string> labels;
    const auto document = nlohmann::json::parse(jiix);
    for (const auto& element : document["elements"]) labels.push_back(element["label"]);
    return labels;
}

// Both sides are parsed before they are compared, so spacing and the order of keys don't matter.
TEST_F(InkExportTest, NoStrokesExportAnEmptyRawContentPart) {
    const int64_t instance = readyInstance();
    EXPECT_EQ(nlohmann::json::parse(exported(GetTrailsList{nullptr, 0}, instance)),
              nlohmann::json::parse(R"({"type":"Raw Content","elements":[]})"));
    freeMyScript(instance);
}

// A stroke has to begin with DOWN and end with UP, so a single point is sent twice, at the same
// coordinates. The float comparisons can be exact because 100 and 200 have exact float values.
TEST_F(InkExportTest, OnePointGivesDownAndUpAtThatPointWithTheFixedFields) {
    const int64_t instance = readyInstance();
    Trails trails({{{100, 200}}});
    exported(trails.list(), instance);
    const auto strokes = calls("addStrokes");
    // An ASSERT, because the lines below index the first call and must not run when there is none.
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(typesOf(*strokes[0]), (std::vector{PointerEventType::DOWN, PointerEventType::UP}));
    EXPECT_EQ(strokes[0]->arguments, std::vector<std::string>{"false"});
    for (const auto& event : strokes[0]->events) {
        EXPECT_EQ(event.x, 100.0f);
        EXPECT_EQ(event.y, 200.0f);
        EXPECT_EQ(event.t, -1);
        EXPECT_EQ(event.f, 0.0f);
        EXPECT_EQ(event.tilt, -1.0f);
        EXPECT_EQ(event.orientation, -10.0f);
        EXPECT_EQ(event.pointerType, iink::PointerType::PEN);
        EXPECT_EQ(event.pointerId, -1);
    }
    freeMyScript(instance);
}

// The first stroke has no points and leaves no call, so strokes[0] is the four-point stroke and
// strokes[1] the two-point one. The first point becomes DOWN, the last UP and those between MOVE;
// with two points there is no MOVE.
TEST_F(InkExportTest, EachStrokeIsOneAddStrokesAndEmptyStrokesAddNothing) {
    const int64_t instance = readyInstance();
    Trails trails({{}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{5, 5}, {6, 6}}});
    exported(trails.list(), instance);
    const auto strokes = calls("addStrokes");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(typesOf(*strokes[0]), (std::vector{PointerEventType::DOWN, PointerEventType::MOVE,
                                                 PointerEventType::MOVE, PointerEventType::UP}));
    EXPECT_EQ(strokes[0]->events[2].x, 3.0f);
    EXPECT_EQ(typesOf(*strokes[1]), (std::vector{PointerEventType::DOWN, PointerEventType::UP}));
    freeMyScript(instance);
}

// The count claims three points while the pointer is null, since TrailInfo{} zeroes it. The export
// has to test the pointer and not trust the count alone.
TEST_F(InkExportTest, ANullPointArrayAddsNothing) {
    const int64_t instance = readyInstance();
    TrailInfo trail{};
    trail.eventCount = 3;
    exported(GetTrailsList{&trail, 1}, instance);
    EXPECT_TRUE(calls("addStrokes").empty());
    freeMyScript(instance);
}

// The second export has fewer strokes than the first, so strokes kept from the old part would show
// up in its label.
TEST_F(InkExportTest, ASecondExportReplacesThePartAndSetsTheThreadCountAgain) {
    const int64_t instance = readyInstance();
    Trails first({{{1, 1}, {5, 5}}, {{100, 1}, {105, 5}}});
    Trails second({{{1, 1}, {5, 5}}});
    // Both strokes span y 1 to 5 and so share a line; the gap from x 5 to x 100 is far wider than
    // that line is high, which makes two words of one stroke each.
    EXPECT_EQ(labelsOf(exported(first.list(), instance)), std::vector<std::string>{"en_US:1 en_US:1"});
    // Drops the calls of the set-up and the first export, so the list below holds the second
    // export alone.
    journal_.clear();
    EXPECT_EQ(labelsOf(exported(second.list(), instance)), std::vector<std::string>{"en_US:1"});

    // The order matters: the old part is removed before a new one is made, the new part is set
    // before strokes are added, and waitForIdle comes before export_ so that recognition has ended
    // when the result is read.
    const std::vector<std::string> expected = {"setNumber", "removePart", "createPart", "setPart",
                                               "addStrokes", "waitForIdle", "export_"};
    EXPECT_EQ(journal_.names(), expected);
    const auto threads = calls("setNumber");
    EXPECT_EQ(threads[0]->arguments,
              (std::vector<std::string>{"max-recognition-thread-count",
                                        std::to_string(std::thread::hardware_concurrency())}));
    EXPECT_EQ(calls("export_")[0]->arguments, (std::vector<std::string>{"0", "application/vnd.myscript.jiix"}));
    freeMyScript(instance);
}

// The language is set first, then the package and the editor are made anew. The prefix of the
// label shows which language the strokes were recognised in, so "de_DE:1" proves that the new
// editor took it.
TEST_F(InkExportTest, ChangingTheLanguageCarriesItIntoTheNewEditor) {
    const int64_t instance = readyInstance();
    Trails trails({{{1, 1}, {5, 5}}});
    exported(trails.list(), instance);
    setLang("de_DE", instance);
    createPackage(path("package2.iink").c_str(), instance);
    createEditor(1, 1, instance);
    EXPECT_EQ(labelsOf(exported(trails.list(), instance)), std::vector<std::string>{"de_DE:1"});
    freeMyScript(instance);
}

// The fixture writes resources for en_US and de_DE only. Setting up with fr_FR still gives an
// instance, and the failure surfaces at the export, as an empty but non-null text and a message on
// stderr.
TEST_F(InkExportTest, ALanguageWithoutResourcesExportsAnEmptyTextAndSaysWhy) {
    testing::internal::CaptureStderr();
    const int64_t instance = readyInstance("fr_FR");
    Trails trails({{{1, 1}, {5, 5}}});
    EXPECT_EQ(exported(trails.list(), instance), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exportTxt error: no resources for fr_FR"),
              std::string::npos);
    freeMyScript(instance);
}

// exportFullTxt takes the set-up arguments and the strokes together and hands back no instance, so
// the text is all the caller has to release.
TEST_F(InkExportTest, ExportFullTxtRunsAOneCallInstance) {
    Trails trails({{{100, 100}, {200, 200}}});
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    char* text = exportFullTxt(confFolder().c_str(), path("temp").c_str(), path("package.iink").c_str(), "en_US",
                               trails.list());
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(text, nullptr);
    // The box is in scaled units: the left edge 100 * 0.0845 = 8.45, and the width (200 - 100) *
    // 0.0845 = 8.45. The scale isn't exact in binary, hence the tolerance below.
    const auto box = nlohmann::json::parse(text)["elements"][0]["words"][0]["bounding-box"];
    EXPECT_NEAR(box["x"].get<double>(), 8.45, 1e-4);
    EXPECT_NEAR(box["width"].get<double>(), 8.45, 1e-4);
    freeExportTxt(text);
    // rfind from position 0 can match only at the start, so this tests a prefix. The messages are
    // written without separators, which is why two of them run together here.
    EXPECT_EQ(err.rfind("exportFullTxtScriptCommon init", 0), 0u) << err;
    EXPECT_EQ(calls("createOffscreenEditor")[0]->arguments, (std::vector<std::string>{"0.0845", "0.0845"}));
    const std::vector<std::string> tail = {"waitForIdle", "export_"};
    const auto names = journal_.names();
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), tail);
}

// A caller may release whatever it was given without testing it first: a null text and the
// instance 0 are both accepted.
TEST(InkExportRelease, NullIsAllowed) {
    freeExportTxt(nullptr);
    freeMyScript(0);
    EXPECT_EQ(sum(2, 3), 5);
}

// The two strokes near y 0 are given last but come out first, so lines are ordered by their y and
// not by input. In the other line the gaps are 1, 1 and 34 - 14 = 20; only the last exceeds the
// height of 10, which gives words of three strokes and one.
TEST(StandInRecognition, LinesByVerticalOverlapAndWordsByGapsWiderThanTheLine) {
    using iink::PointerEvent;
    auto stroke = [](float left, float top, float right, float bottom) {
        return iink::stand_in::Stroke{PointerEvent{iink::PointerEventType::DOWN, left, top},
                                      PointerEvent{iink::PointerEventType::UP, right, bottom}};
    };
    // Line one, 10 high: three strokes close together, then one beyond a gap of 20; line two below.
    const std::vector<iink::stand_in::Stroke> strokes = {
        stroke(0, 100, 4, 110), stroke(5, 102, 9, 108), stroke(10, 100, 14, 110), stroke(34, 101, 38, 109),
        stroke(0, 0, 4, 10),    stroke(6, 2, 9, 9),
    };
    const auto jiix = nlohmann::json::parse(iink::stand_in::recognisedJiix(strokes, "en_US", 2, 0.5));
    EXPECT_EQ(labelsOf(jiix.dump()), (std::vector<std::string>{"en_US:2", "en_US:3 en_US:1"}));
    const auto& words = jiix["elements"][1]["words"];
    // The space between two words is an entry of its own, with a label and no box.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], nlohmann::json::parse(R"({"label":" "})"));
    // The last word is the stroke from (34, 101) to (38, 109), scaled by 2 across and 0.5 down: x
    // 34 * 2 = 68, y 101 * 0.5 = 50.5, width 4 * 2 = 8, height 8 * 0.5 = 4.
    EXPECT_EQ(words[2]["bounding-box"],
              nlohmann::json::parse(R"({"x":68.0,"y":50.5,"width":8.0,"height":4.0})"));
}

}  // namespace
}  // namespace ink_export::test
