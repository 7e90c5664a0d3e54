// Recognition through the real libink_export.so and its stand-in engine, each case on a fresh
// thread (its own instance) with the shipped resources copied to an install folder: the
// engine's answer as the layout reads it, and a note page's strokes from the built
// libnotecore.so recognised end to end.

#include "fresh_thread.h"
#include "std_string_text.h"
#include "ink_export_binding/asset_copy.h"
#include "ink_export_binding/ink_export.h"
#include "native_library/thread_library.h"
#include "note_ffi/note_ffi.h"

#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"
#include "test_support/run_task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace iw {
namespace {

using testing::HasSubstr;

using test::qs;

class InkRecognition : public testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        // The shipped resources as an install folder, and one more language pack.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(test::runTask(ink_export::copyMyScriptData2Storage(qs(folder.file("install")))));
        testing::internal::GetCapturedStdout();
        std::ofstream(folder.path() / "install/conf/de_DE.conf") << "de_DE";
    }
    void TearDown() override { setNativeLibraryFolder({}); }
    void init(const char* lang, double scale = 1) {
        ink_export::myscriptInit(conf, qs(folder.file("temp")), qs(folder.file("package.iink")),
                                 QString::fromLatin1(lang), scale, scale);
    }

    test::TempFolder folder;
    QString conf = qs(folder.file("install/conf"));
};

// Strokes as boxes from their first to their last point.
struct Strokes {
    explicit Strokes(const std::vector<std::array<int, 4>>& boxes) {
        for (const auto& [left, top, right, bottom] : boxes)
            points.push_back({PointerEvent{left, top, 0, -1}, PointerEvent{right, bottom, 2, -1}});
        for (auto& stroke : points) {
            TrailInfo trail{};
            trail.events = stroke.data();
            trail.eventCount = 2;
            trails.push_back(trail);
        }
    }
    GetTrailsList list() { return {trails.data(), int32_t(trails.size())}; }
    std::vector<std::array<PointerEvent, 2>> points;
    std::vector<TrailInfo> trails;
};

QStringList trimmedLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) lines << line.trimmed();
    return lines;
}

TEST_F(InkRecognition, TheStandInsAnswerReadsAsItsLinesAndFollowsTheLanguage) {
    // Line one: three strokes close together, one beyond a wide gap; line two: two strokes.
    Strokes page({{0, 100, 10, 140}, {12, 100, 22, 140}, {24, 100, 34, 140}, {200, 100, 210, 140},
                  {0, 300, 10, 340}, {12, 300, 22, 340}});
    test::onFreshThread([&] {
        init("en_US");
        EXPECT_EQ(trimmedLines(note_ffi::_convertRecognizeResult(ink_export::exportTxt(page.list()), {}, 3)),
                  (QStringList{QStringLiteral("en_US:3 en_US:1"), QStringLiteral("en_US:2")}));
        init("de_DE");
        EXPECT_EQ(trimmedLines(note_ffi::_convertRecognizeResult(ink_export::exportTxt(page.list()), {}, 3)),
                  (QStringList{QStringLiteral("de_DE:3 de_DE:1"), QStringLiteral("de_DE:2")}));
    });
}

TEST_F(InkRecognition, ANotePageIsRecognisedThroughBothLibraries) {
    test::PagedNotePlan plan;
    plan.pages.resize(2);
    plan.pages[1].strokes = 3;
    test::buildPagedNote(plan).file.writeFile(folder.file("paged.note"));
    const QString note = qs(folder.file("paged.note"));
    const QString temp = qs(folder.file("temp"));
    const QString package = qs(folder.file("package.iink"));

    const QString text = test::onFreshThread(
        [&] { return note_ffi::recognizeNoteTrails(note, 1, false, conf, temp, package, QStringLiteral("en_US")); });
    EXPECT_THAT(text.toStdString(), HasSubstr("en_US:"));

    testing::internal::CaptureStderr();
    const QString missing = test::onFreshThread(
        [&] { return note_ffi::recognizeNoteTrails(note, 1, false, conf, temp, package, QStringLiteral("fr_FR")); });
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("exportTxt error: no resources for fr_FR"));
    EXPECT_EQ(missing, QString());
}

}  // namespace
}  // namespace iw
