// The editing context's save step and the layer and stroke-list write-backs.

#include "IwProcess/IwDataProcess/iw_data_save.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "log_capture/log_capture.h"
#include "note_fixture/temp_folder.h"
#include "page_edit_notes.h"
#include "system_call_seam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace notecore {
namespace {

using iw::test::readFileBytes;
using testing::Contains;

// One byte per pixel. The cast comes before the multiplication so that the product is computed in
// std::size_t and not in int.
constexpr std::size_t kPixels = std::size_t(iw::test::kPagedNoteWidth) * iw::test::kPagedNoteHeight;

class PageWriteBacks : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a newly written note, and its bytes are kept in before, so a test can
        // tell an untouched file from one that was written to.
        iw::test::buildPagedNote(test::editNotePlan()).file.writeFile(path);
        before = readFileBytes(path);
    }

    iw::test::TempFolder folder;
    std::string path = folder.file("edit.note");
    std::string before;
    IwCommon context;
};

TEST_F(PageWriteBacks, ANewLayerIsReadWhileTheOldBlockStaysInTheFile) {
    // The block offset is read before the save; the last check needs it to show that the page now
    // points elsewhere.
    const std::int32_t oldLayer = test::readPage(path, 2).m_mainlayer;
    const std::string pixels(kPixels, char(0x40));
    ASSERT_TRUE(saveNotePageLayer(path, 2, "MAINLAYER", reinterpret_cast<const unsigned char*>(pixels.data()),
                                  pixels.size()));
    test::expectAppendedTo(path, before);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings of kPixels bytes.
    EXPECT_TRUE(test::mainLayerPixels(path, 2) == pixels);
    EXPECT_NE(test::readPage(path, 2).m_mainlayer, oldLayer);
}

TEST_F(PageWriteBacks, ALayerOfAnotherFileTypeIsRefused) {
    IwFileChange change;
    ASSERT_TRUE(change.init_filechange(path));
    IwLayerFeature layer;
    layer.LAYERTYPE = "MARK";
    iw::test::LogCapture log;
    // The layer's type word has to match the type of the note. The refusal comes before anything
    // is written, as the byte comparison below shows.
    EXPECT_EQ(change.changeLayer(layer, 2, "MAINLAYER"), 15);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("page type is :MARK"));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(PageWriteBacks, TheContextsLayerIsWrittenOnlyWhenItsSaveFlagIsSet) {
    resetGeometry();
    // With no save flag set these calls return true without touching the file, so true means
    // nothing went wrong, not that something was written. An unknown layer name is false even
    // then.
    EXPECT_TRUE(saveNotePage(context, path, 2, {"MAINLAYER"}));
    EXPECT_TRUE(saveContextLayer(context, path, 2, "BGLAYER"));
    EXPECT_TRUE(saveContextLayer(context, path, 2, "MAINLAYER"));
    iw::test::LogCapture log;
    EXPECT_FALSE(saveContextLayer(context, path, 2, "LASSOLAYER"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(" sLayer format error."));
    EXPECT_EQ(readFileBytes(path), before);

    CIMAGE* image = context.layerImageByName("MAINLAYER");
    ASSERT_NE(image, nullptr);
    // Writes kPixels bytes through the raw pointer, so the context's image must be at least as
    // large as the note's page.
    std::memset(image->p, 0x20, kPixels);
    // Entry 0 is the flag of MAINLAYER; changing the pixels alone would not cause a write.
    context.layerSaveFlags[0] = 1;
    ASSERT_TRUE(saveContextLayer(context, path, 2, "MAINLAYER"));
    EXPECT_TRUE(test::mainLayerPixels(path, 2) == std::string(kPixels, char(0x20)));
}

TEST_F(PageWriteBacks, SavedStrokesAndFiveStarsReadBack) {
    {
        test::SystemCallSeam seam;
        int opens = 0;
        // Counts the opens and passes them on to the real fopen. The count stays 0 for page 0, so
        // the page number is rejected before the file is opened. The enclosing block ends the
        // replacement before the real save.
        seam.calls().fopen = [&opens](const char* file, const char* mode) {
            ++opens;
            return std::fopen(file, mode);
        };
        std::uint8_t flag = 1;
        std::int32_t pages = 7;
        EXPECT_FALSE(saveNotePath(path, 0, {}, DirtyPair{flag, pages}, false));
        EXPECT_EQ(opens, 0);
    }
    const IwPageFeature page = test::readPage(path, 3);
    ASSERT_EQ(page.m_trails.size(), 3u);  // two strokes and the five-star stroke
    TrailList strokes = page.m_trails;
    // One stroke is dropped so that the saved list differs from the stored one; two remain, the
    // five-star stroke among them.
    strokes.erase(strokes.begin());
    std::uint8_t flag = 1;
    std::int32_t pages = 7;
    ASSERT_TRUE(saveNotePath(path, 3, strokes, DirtyPair{flag, pages}, false));
    test::expectAppendedTo(path, before);
    const IwPageFeature saved = test::readPage(path, 3);
    EXPECT_EQ(saved.m_trails, strokes);
    EXPECT_EQ(saved.m_fivestar.size(), 1u);
    // The five-star list is compared with its state before the save: replacing the strokes must
    // neither lose nor double its entry.
    EXPECT_EQ(saved.m_fivestar, page.m_fivestar);
    // The pages value passed in was 7, and after this one save the footer holds 8.
    EXPECT_EQ(test::footerValue(path, "DIRTY"), 8);
}

}  // namespace
}  // namespace notecore
