// The landscape rewrite of current marks, in both modes, and its export.

#include "IwProcess/IwFileProcess/iwupdatefile/horizontal_mark_page.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/old_note.h"
#include "note_fixture/temp_folder.h"
#include "morvo_iw/context_registry.h"
#include "notecore/notecore.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notecore {
namespace {

using iw::test::OldNotePlan;
using iw::test::OldPage;
using iw::test::TempFolder;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

std::string valueOrMissing(const ItemList& items, std::string_view key) {
    for (const auto& [itemKey, value] : items)
        if (itemKey == key) return value;
    return "<missing>";
}

std::string strokeWithDisableArea(std::int32_t id) {
    iw::test::StrokeFields fields = test::stroke(id, {{10, 20}, {30, 40}});
    fields.disableAreas = {{1, 2, 3, 4, 5, 6}};
    fields.renderFlag = 0;
    return iw::test::StrokeRecord(fields).bytes();
}

// Three pages at the orientations; the last has no MAINLAYER. A title, a link-free cover and a
// recognition block each, so the test sees what the rewrite drops.
OldNotePlan currentMark(std::string version, std::string request, std::vector<std::string> orientations) {
    OldNotePlan plan{.version = std::move(version), .typeWord = "mark"};
    plan.feature = {{"MODULE_LABEL", "marks"}, {"FILE_TYPE", "MARK"}, {"APPLY_EQUIPMENT", "KESTREL"},
                    {"FILE_ID", "F-mark"},     {"HORIZONTAL_CHECK", std::move(request)}};
    plan.keywords = {{"KEYWORD_00010002", "0,10,20,30", "plain"}};
    plan.titles = {{"TITLE_000100020002", "12,340,500,80", test::layerBitmap(800)}};
    plan.covers = {{"COVER_0", ""}};
    for (std::size_t i = 0; i < orientations.size(); ++i) {
        OldPage page{.strokes = {strokeWithDisableArea(static_cast<std::int32_t>(i + 1))}};
        if (i + 1 < orientations.size()) page.mainLayer = test::layerBitmap(100 + 200 * i);
        page.layerSeq = "MAINLAYER";
        page.extraItems = {{"ORIENTATION", orientations[i]}, {"PAGEID", "P-" + std::to_string(i + 1)}};
        page.dataBlocks = {{"RECOGNTEXT", "recognised"}};
        plan.pages.push_back(std::move(page));
    }
    return plan;
}

class HorizontalMarkPageTest : public testing::Test {
protected:
    std::string write(const OldNotePlan& plan) {
        const std::string path = folder.file("page.mark");
        iw::test::buildOldNote(plan).file.writeFile(path);
        return path;
    }
    int run(const std::string& path, std::vector<std::int32_t> pages, HorizontalMode mode) {
        IwDataFile dataFile;
        return generateHorizontalMarkPageImpl(dataFile, common, path, folder.file("none.bak"), std::move(pages), mode);
    }

    TempFolder folder;
    IwCommon common;
};

TEST_F(HorizontalMarkPageTest, TurnsOnlyListedUprightPagesAndClearsTheRequest) {
    const std::string path = write(currentMark("IW_FILE_VER_20260016", "1", {"1000", "1090", "1000"}));
    ASSERT_EQ(run(path, {0, 99}, HorizontalMode::Generate), 0);
    EXPECT_TRUE(verifyFileUseful(path.c_str()));
    EXPECT_THAT(test::auditOffsets(path), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(path + ".update"));

    const test::NoteSnapshot mark = test::readNoteSnapshot(path);
    EXPECT_EQ(mark.feature.HORIZONTAL_CHECK, 0);
    EXPECT_EQ(mark.feature.FILE_ID, "F-mark");
    for (const std::string& key : mark.footerKeys)
        for (const char* dropped : {"TITLE_", "LINKO_", "LINKI_", "COVER_", "STYLE_"})
            EXPECT_THAT(key, Not(StartsWith(dropped)));
    EXPECT_THAT(mark.keywords.size(), 1u);
    ASSERT_EQ(mark.pages.size(), 3u);
    const std::vector<std::string> orientations = {"1090", "1090", "1000"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const test::PageSnapshot& page = mark.pages[i];
        EXPECT_EQ(valueOrMissing(page.values, "ORIENTATION"), orientations[i]);
        EXPECT_EQ(valueOrMissing(page.values, "PAGEID"), "P-" + std::to_string(i + 1));
        EXPECT_THAT(page.dataBlocks, IsEmpty());
        ASSERT_EQ(page.strokes.size(), 1u);
        const bool hasMainLayer = i < 2;
        EXPECT_EQ(page.strokes[0].m_renderFlag, hasMainLayer ? 1 : 0);
        EXPECT_EQ(page.strokes[0].disableAreaList.empty(), hasMainLayer);
        EXPECT_EQ(page.strokes[0].m_trailNumInPage, 10 * static_cast<std::int32_t>(i + 1));  // its own number
    }

    const std::string rewritten = iw::test::readFileBytes(path);
    EXPECT_EQ(run(path, {0}, HorizontalMode::Generate), 0);
    EXPECT_EQ(iw::test::readFileBytes(path), rewritten);
}

TEST_F(HorizontalMarkPageTest, AnOlderMarkWithoutCurrentBackupIsRefusedUnchanged) {
    const std::string path = write(currentMark("IW_FILE_VER_20230015", "1", {"1000"}));
    const std::string before = iw::test::readFileBytes(path);
    EXPECT_EQ(run(path, {0}, HorizontalMode::Generate), 35);
    EXPECT_EQ(iw::test::readFileBytes(path), before);
}

TEST_F(HorizontalMarkPageTest, ToggleModeRefusesOldVersionsSkipsRequestsAndTurnsBothWays) {
    {
        const std::string path = write(currentMark("IW_FILE_VER_20220013", "0", {"1000"}));
        EXPECT_EQ(run(path, {0}, HorizontalMode::Toggle), 5);
    }
    {
        const std::string path = write(currentMark("IW_FILE_VER_20260016", "1", {"1000"}));
        const std::string before = iw::test::readFileBytes(path);
        EXPECT_EQ(run(path, {0}, HorizontalMode::Toggle), 0);
        EXPECT_EQ(iw::test::readFileBytes(path), before);
    }
    const std::string path = write(currentMark("IW_FILE_VER_20260016", "0", {"1000", "1090", "1000"}));
    ASSERT_EQ(run(path, {0}, HorizontalMode::Toggle), 0);
    const test::NoteSnapshot mark = test::readNoteSnapshot(path);
    ASSERT_EQ(mark.pages.size(), 3u);
    EXPECT_EQ(valueOrMissing(mark.pages[0].values, "ORIENTATION"), "1090");
    EXPECT_EQ(valueOrMissing(mark.pages[1].values, "ORIENTATION"), "1000");
    EXPECT_EQ(valueOrMissing(mark.pages[2].values, "ORIENTATION"), "1000");
}

TEST_F(HorizontalMarkPageTest, ExportTakesTheListByValueAndAnswersTrue) {
    const std::string path = write(currentMark("IW_FILE_VER_20260016", "1", {"1000", "1000"}));
    EXPECT_TRUE(checkIfNeedGenerateHorizontalMarkPage(path.c_str()));
    const std::int64_t context = createInkWardenNote();
    std::int32_t items[] = {1};
    EXPECT_TRUE(generateHorizontalMarkPage(context, path.c_str(), "", IntArray{items, 1}));
    EXPECT_FALSE(checkIfNeedGenerateHorizontalMarkPage(path.c_str()));
    const test::NoteSnapshot mark = test::readNoteSnapshot(path);
    EXPECT_EQ(valueOrMissing(mark.pages[0].values, "ORIENTATION"), "1000");
    EXPECT_EQ(valueOrMissing(mark.pages[1].values, "ORIENTATION"), "1090");
    EXPECT_FALSE(generateHorizontalMarkPage(context, "", "", IntArray{nullptr, 0}));
    freeCommon(context);
}

}  // namespace
}  // namespace notecore
