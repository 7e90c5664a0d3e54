// The layer texts of a page and the append that stores a changed page record: what the append
// adds, that a failure at any write point leaves the file as it was, and the refusals that come
// before anything is written.

#include "IwProcess/IwDataProcess/page_layer_texts.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log_capture/log_capture.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::readFileBytes;
using iw::test::TempFolder;
using testing::Contains;
using testing::HasSubstr;

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

IwPageFeature pageOf(const std::string& path, int pageNumber) {
    IwFileLoad load;
    EXPECT_TRUE(load.init_fileload(path));
    IwPageFeature page;
    EXPECT_EQ(load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()), 0);
    return page;
}

class PageLayerTexts : public testing::Test {
protected:
    void SetUp() override { iw::test::soundNote(kCurrentFileVersion, 3).file.writeFile(path); }

    TempFolder folder;
    const std::string path = folder.file("texts.note");
};

TEST_F(PageLayerTexts, AChangeAppendsThePageBlockFooterAndTailAndKeepsEveryOtherByte) {
    const std::string before = readFileBytes(path);
    const IwPageFeature page1 = pageOf(path, 1);
    const IwPageFeature page2 = pageOf(path, 2);
    const IwPageFeature page3 = pageOf(path, 3);

    EXPECT_EQ(setPageLayerinfoandseqImpl(path, 2, "a:b", "MAINLAYER,BGLAYER"), 0);

    const std::string after = readFileBytes(path);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    // The new page block starts at the old end, the footer right after it, the tail last.
    const auto pageLength = int32At(after, before.size());
    const std::size_t footer = before.size() + 4 + std::size_t(pageLength);
    EXPECT_EQ(int32At(after, after.size() - 4), std::int32_t(footer));
    EXPECT_EQ(after.size(), footer + 4 + std::size_t(int32At(after, footer)) + 8);
    EXPECT_TRUE(verifyFileUseful(path.c_str()));

    EXPECT_EQ(fetchPageLayerinfoImpl(path, 2), "a#b");
    EXPECT_EQ(fetchPageLayerSeqText(path, 2), "MAINLAYER,BGLAYER");
    EXPECT_EQ(pageOf(path, 2).m_mainlayer, page2.m_mainlayer);
    EXPECT_EQ(pageOf(path, 2).m_pageid, page2.m_pageid);
    EXPECT_EQ(pageOf(path, 1).m_mainlayer, page1.m_mainlayer);
    EXPECT_EQ(pageOf(path, 3).m_mainlayer, page3.m_mainlayer);

    EXPECT_EQ(setPageLayerinfoandseqImpl(path, 2, "a:b", "MAINLAYER,BGLAYER"), 1);
    EXPECT_EQ(readFileBytes(path), after);
}

TEST_F(PageLayerTexts, TheSameDescriptionTwiceIsWrittenOnce) {
    LogCapture log;
    ASSERT_TRUE(setPageLayerinfoImpl(path, 1, "x#y:z"));
    const auto size = readFileBytes(path).size();
    EXPECT_TRUE(setPageLayerinfoImpl(path, 1, "x:y:z"));
    EXPECT_EQ(readFileBytes(path).size(), size);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("same layerinfo, no need save, return directlt"));
    EXPECT_EQ(fetchPageLayerinfoImpl(path, 1), "x#y#z");
}

TEST_F(PageLayerTexts, RefusalsComeBeforeAnyByteIsWritten) {
    const std::string before = readFileBytes(path);
    LogCapture log;
    // A '>' in a value would end the item and add keys of the caller's choosing.
    EXPECT_EQ(setPageLayerinfoandseqImpl(path, 1, "none", "MAINLAYER><MAINLAYER:99"), -1);
    IwDataFile file;
    ASSERT_TRUE(file.init_datafile(path));
    EXPECT_EQ(file.fileChange().changePageFeature(IwPageFeature{}, 9), 6);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("page moudle not exist:9"));
    EXPECT_EQ(IwFileChange{}.changePageFeature(IwPageFeature{}, 1), 12);
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(PageLayerTexts, ReadersGiveTheirDefaults) {
    LogCapture log;
    EXPECT_EQ(fetchPageLayerinfoImpl(path, 0), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("illeage para iPage:0"));
    EXPECT_EQ(fetchPageLayerinfoImpl(path, 1), "none");
    EXPECT_EQ(fetchPageLayerSeqText(path, 1), "nolayer");
    EXPECT_EQ(fetchPageLayerSeqText(path, 7), "nolayer");
    EXPECT_EQ(fetchPageLayerSeqText(folder.file("missing.note"), 1), "nolayer");
}

// A failure at any write point of the append (each stream write, the flush, the sync) leaves the
// file byte for byte as it was, still sound, and no descriptor open.
TEST_F(PageLayerTexts, AFailureAtAnyWritePointCutsTheFileBack) {
    const std::string before = readFileBytes(path);
    const auto edit = [&] { return setPageLayerinfoandseqImpl(path, 2, "a", "BGLAYER"); };
    int result = -1;
    const int writePoints = test::countWritePoints([&] { result = edit(); });
    ASSERT_EQ(result, 0);
    ASSERT_GE(writePoints, 4);
    for (int failing = 1; failing <= writePoints; ++failing) {
        SCOPED_TRACE(failing);
        iw::test::writeFileBytes(path, before);
        const int descriptors = test::openDescriptorCount();
        test::withWritePointFailing(failing, [&] { EXPECT_EQ(edit(), -1); });
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_EQ(test::openDescriptorCount(), descriptors);
    }
}

}  // namespace
}  // namespace notecore
