// The page record: keys taken over by mask, the stroke block in both layouts, FIVESTAR items,
// the page block written back, and damaged stroke blocks that must not be read past their ends.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"
#include "stroke_samples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::int32Bytes;
using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::packedTotalPath;
using iw::test::plainTotalPath;
using iw::test::StrokeRecord;
using iw::test::TempFolder;
using test::fullStrokeFields;
using test::trailOf;
using testing::Contains;

// Strokes must differ, or a reader that repeated or swapped records would pass. strokeFields(3, 1)
// gives the numbers 1, 2, 3 and the extra points (0,0), (1,2), (2,4).
std::vector<iw::test::StrokeFields> strokeFields(int count, int firstNumber) {
    std::vector<iw::test::StrokeFields> fields;
    for (int index = 0; index < count; ++index) {
        iw::test::StrokeFields stroke = fullStrokeFields();
        stroke.trailNum = firstNumber + index;
        stroke.points.push_back({index, index * 2});
        fields.push_back(stroke);
    }
    return fields;
}

// This and trailsOf start from the same fields: here they become the bytes put into the file,
// there the trails expected back from the reader.
std::vector<std::string> recordsOf(const std::vector<iw::test::StrokeFields>& fields) {
    std::vector<std::string> records;
    for (const auto& stroke : fields) records.push_back(StrokeRecord(stroke).bytes());
    return records;
}

TrailList trailsOf(const std::vector<iw::test::StrokeFields>& fields) {
    TrailList trails;
    for (const auto& stroke : fields) trails.push_back(trailOf(stroke));
    return trails;
}

// The 22 keys of a page block in block order, as a writer puts them, for a stroke block at
// totalPath.
NoteFileBuilder::TextItems pageItems(std::int32_t totalPath, std::string pageId) {
    // Nearly all the numbers differ, so two fields mixed up in reading or writing show. The 0 and
    // the -4 check that such values too come back unchanged.
    return {{"PAGESTYLE", "style_grid"},  {"PAGESTYLEMD5", "d41d8"},     {"LAYERINFO", "[{\"a\":1}]"},
            {"LAYERSEQ", "MAINLAYER,BGLAYER"}, {"MAINLAYER", "101"},     {"LAYER1", "102"},
            {"LAYER2", "0"},               {"LAYER3", "-4"},             {"BGLAYER", "105"},
            {"TOTALPATH", std::to_string(totalPath)}, {"THUMBNAILTYPE", "2"}, {"RECOGNSTATUS", "3"},
            {"RECOGNTEXT", "106"},         {"RECOGNFILE", "107"},        {"PAGEID", pageId},
            {"RECOGNTYPE", "4"},           {"RECOGNFILESTATUS", "5"},    {"RECOGNLANGUAGE", "en_US"},
            {"EXTERNALLINKINFO", "108"},   {"IDTABLE", "109"},           {"ORIENTATION", "1090"},
            {"PAGEMACHINETYPE", "KESTREL"}};
}

struct StrokeNote {
    std::string path;
    std::vector<iw::test::StrokeFields> page1Strokes = strokeFields(3, 1);
    std::vector<iw::test::StrokeFields> page2Strokes = strokeFields(4, 10);
    NoteFileBuilder::TextItems page1Items, page2Items;
    // The true sizes of the packed block, taken before the stored word is falsified.
    std::int32_t page2Unpacked = 0, page2Packed = 0;
};

// Page 1 with a plain stroke block of three records, page 2 with an LZ4 block of four whose
// stored unpacked length is 100 bytes too large, and two FIVESTAR items.
StrokeNote writeStrokeNote(const TempFolder& folder) {
    // The stroke blocks go in before the page blocks, because TOTALPATH needs their offsets.
    StrokeNote note;
    note.path = folder.file("strokes.note");
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    const std::int32_t plain = file.dataBlock(plainTotalPath(recordsOf(note.page1Strokes)));
    std::string packed = packedTotalPath(recordsOf(note.page2Strokes));
    // The head of a packed block is four words: the marker, the record count at 4, the unpacked
    // length at 8 and the packed length at 12. Both sizes must be read before the next step
    // overwrites the word at 8.
    note.page2Unpacked = container::decodeInt32(reinterpret_cast<const unsigned char*>(packed.data() + 8));
    note.page2Packed = container::decodeInt32(reinterpret_cast<const unsigned char*>(packed.data() + 12));
    packed.replace(8, 4, int32Bytes(note.page2Unpacked + 100));
    const std::int32_t compressed = file.dataBlock(packed);
    note.page1Items = pageItems(plain, "P1");
    note.page2Items = pageItems(compressed, "P2");
    // Five-star items stand behind the 22 fixed keys, where the writer puts them too; the
    // comparison of written items depends on that order.
    note.page2Items.emplace_back("FIVESTAR", "1,2,3,4,5,6,7,8,9,10,11");
    note.page2Items.emplace_back("FIVESTAR", "-1,0,0,0,0,0,0,0,0,0,0");
    const std::int32_t page1 = file.moduleBlock(note.page1Items);
    const std::int32_t page2 = file.moduleBlock(note.page2Items);
    const std::int32_t footer = file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page1}, {"PAGE2", page2}});
    file.tail("tail", footer);
    file.writeFile(note.path);
    return note;
}

TEST(PageRecord, FullMaskReadsKeysAndStrokesOfBothLayouts) {
    TempFolder folder;
    const StrokeNote note = writeStrokeNote(folder);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(note.path));

    IwPageFeature page1;
    ASSERT_EQ(load.fetchPageFeature(page1, 1, PageFeatureMask::all()), 0);
    EXPECT_EQ(page1.m_trails, trailsOf(note.page1Strokes));
    EXPECT_EQ(page1.m_totalpath_compressed, 0);
    EXPECT_EQ(page1.m_trailsize, 3);
    EXPECT_EQ(page1.m_trailsReadStatus, 0);

    IwPageFeature page2;
    ASSERT_EQ(load.fetchPageFeature(page2, 2, PageFeatureMask::all()), 0);
    EXPECT_EQ(page2.m_trails, trailsOf(note.page2Strokes));
    EXPECT_EQ(page2.m_totalpath_compressed, 1);
    EXPECT_EQ(page2.m_trailsize, 4);
    EXPECT_EQ(page2.m_decompress_path_len, note.page2Unpacked) << "the real size, not the stored word";
    EXPECT_EQ(page2.m_compress_path_len, note.page2Packed);

    // Writing the record back must give the same items in the same order, with TOTALPATH and both
    // five-star lists, so a page read and stored again loses no key.
    ItemList written;
    pageFeatureToItems(page2, written);
    EXPECT_EQ(written, ItemList(note.page2Items.begin(), note.page2Items.end()));
}

TEST(PageRecord, MaskSelectsKeysAndTheStrokeHead) {
    TempFolder folder;
    const StrokeNote note = writeStrokeNote(folder);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(note.path));

    IwPageFeature head;
    head.m_decompress_path_len = 77;
    // The stroke head is found through m_totalpath. A fresh record holds 0 there, and this mask
    // does not take the key over, so there is nothing to follow.
    ASSERT_EQ(load.fetchPageFeature(head, 2, PageFeatureMask::only({PageMaskEntry::StrokeHead})), 0);
    EXPECT_EQ(head.m_totalpath, 0) << "TOTALPATH is not selected, so the head is not read";

    IwPageFeature page;
    // This first read fills m_totalpath, which the second read of the same record then uses to
    // reach the stroke head.
    ASSERT_EQ(load.fetchPageFeature(page, 2, PageFeatureMask::allButStrokes()), 0);
    // Marks that differ from the file, to show what the next read touches: the unpacked length and
    // the orientation must survive, the five-star list must not.
    page.m_decompress_path_len = 77;
    page.m_fivestar.resize(5);
    page.m_orientation = 1;
    ASSERT_EQ(load.fetchPageFeature(page, 2, PageFeatureMask::only({PageMaskEntry::StrokeHead})), 0);
    EXPECT_TRUE(page.m_trails.empty());
    EXPECT_EQ(page.m_totalpath_compressed, 1);
    EXPECT_EQ(page.m_trailsize, 4);
    EXPECT_GT(page.m_totalpath_len, 0);
    EXPECT_EQ(page.m_decompress_path_len, 77);
    EXPECT_EQ(page.m_orientation, 1) << "no key is taken over";
    EXPECT_TRUE(page.m_fivestar.empty()) << "every read empties the five-star list";
}

TEST(PageRecord, KeysAreExactAndTheLaterItemWins) {
    IwPageFeature page;
    // Numbers are read up to the first character that does not fit: "2000x" gives 2000 and "abc"
    // gives 0. Keys match by exact case, so "pagestyle" changes nothing, and the unknown
    // PAGETEXTBOX leaves no trace. 99999999999 less 23 times 2^32 is 1215752191, the value
    // expected for MAINLAYER.
    const std::int32_t result = setInfoOfPageFeature(
        page,
        {{"ORIENTATION", "1090"}, {"ORIENTATION", "2000x"}, {"pagestyle", "style_a"}, {"PAGETEXTBOX", "1"},
         {"TOTALPATH", "0"}, {"RECOGNSTATUS", "abc"}, {"MAINLAYER", "99999999999"}, {"FIVESTAR", "1,2,3"},
         {"FIVESTAR", "1,2,3,4,5,6,7,8,9,10,x"}, {"FIVESTAR", "-7,2,3,4,5,6,7,8,9,10,11"}},
        "/no/such/file", PageFeatureMask::all());
    EXPECT_EQ(result, 0) << "TOTALPATH 0 opens no file";
    EXPECT_EQ(page.m_orientation, 2000);
    EXPECT_EQ(page.m_pagestyle, "none");
    EXPECT_EQ(page.m_recognstatus, 0);
    EXPECT_EQ(page.m_mainlayer, 1215752191) << "as atoi reads it: the low 32 bits";
    ItemList items;
    pageFeatureToItems(page, items);
    // The 22 fixed keys plus three five-star items; a malformed list is not dropped. "1,2,3" has
    // too few numbers and comes back as ten zeros and a 1, while the x in the eleventh place of
    // the next list just becomes 0.
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[22].second, "0,0,0,0,0,0,0,0,0,0,1");
    EXPECT_EQ(items[23].second, "1,2,3,4,5,6,7,8,9,10,0");
    EXPECT_EQ(items[24].second, "-7,2,3,4,5,6,7,8,9,10,11");

    // A name that is unknown or differs in case changes nothing and gives no sign of it; only the
    // last of the three calls sets a field.
    setLayerFieldByName(page, 5, "LAYER4");
    setLayerFieldByName(page, 5, "mainlayer");
    setLayerFieldByName(page, 6, "BGLAYER");
    EXPECT_EQ(page.m_mainlayer, 1215752191);
    EXPECT_EQ(page.m_bglayer, 6);
}

TEST(PageRecord, FreshRecordWritesTheDefaults) {
    // The stale item shows that the list is emptied before it is filled.
    ItemList items{{"stale", "1"}};
    pageFeatureToItems(IwPageFeature(), items);
    EXPECT_EQ(items, (ItemList{{"PAGESTYLE", "none"},        {"PAGESTYLEMD5", "0"},  {"LAYERINFO", "none"},
                               {"LAYERSEQ", "nolayer"},      {"MAINLAYER", "0"},     {"LAYER1", "0"},
                               {"LAYER2", "0"},              {"LAYER3", "0"},        {"BGLAYER", "0"},
                               {"TOTALPATH", "0"},           {"THUMBNAILTYPE", "0"}, {"RECOGNSTATUS", "0"},
                               {"RECOGNTEXT", "0"},          {"RECOGNFILE", "0"},    {"PAGEID", "none"},
                               {"RECOGNTYPE", "0"},          {"RECOGNFILESTATUS", "0"}, {"RECOGNLANGUAGE", "none"},
                               {"EXTERNALLINKINFO", "0"},    {"IDTABLE", "0"},       {"ORIENTATION", "1000"},
                               {"PAGEMACHINETYPE", "none"}}));
}

TEST(PageRecord, OldPageBlocksReadTheirFewKeys) {
    IwPageFeature page;
    // The old reader cuts values short: "MAINLAYER,BGLAYER tail" stops at the space and "ab\0cd"
    // at the zero byte, while " 12x" skips the leading space and gives 12. ORIENTATION is not
    // among its keys, so the default 1000 stays.
    setInfoOfPageFeatureOld(page, {{"PAGESTYLE", "style_a"}, {"MAINLAYER", " 12x"}, {"TOTALPATH", "q"},
                                   {"LAYERSEQ", "MAINLAYER,BGLAYER tail"}, {"LAYERINFO", std::string("ab\0cd", 5)},
                                   {"FIVESTAR", "1,2,3,4,5,6,7,8,9,10,11 rest"}, {"ORIENTATION", "1090"}});
    EXPECT_EQ(page.m_pagestyle, "style_a");
    EXPECT_EQ(page.m_mainlayer, 12);
    EXPECT_EQ(page.m_totalpath, 0);
    EXPECT_EQ(page.m_layerseq, "MAINLAYER,BGLAYER");
    EXPECT_EQ(page.m_layerinfo, "ab");
    ASSERT_EQ(page.m_fivestar.size(), 1u);
    EXPECT_EQ(page.m_fivestar[0].value, 11);
    EXPECT_EQ(page.m_orientation, 1000);
}

TEST(PageRecord, StrokeBlockPastTheEndKeepsTheKeys) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    file.writeFile(folder.file("a.note"));
    LogCapture log;
    IwPageFeature page;
    // Nothing follows the header, so there is no stroke block at 22. The call fails with 17, yet
    // PAGEID is set: a failing code does not mean an untouched record.
    EXPECT_EQ(setInfoOfPageFeature(page, {{"TOTALPATH", "22"}, {"PAGEID", "P"}}, folder.file("a.note"),
                                   PageFeatureMask::all()),
              17);
    EXPECT_EQ(page.m_pageid, "P");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("totalpath site error"));
}

// The status is what m_trailsReadStatus must hold afterwards. The call itself returns 0 for these
// rows, so the field is where a caller can see that strokes were lost.
struct DamageRow {
    const char* name;
    std::function<std::string()> payload;  // the stroke block's bytes after its length word
    std::int32_t status;
};

void PrintTo(const DamageRow& row, std::ostream* out) { *out << row.name; }

// A complete record in which one word is changed to a value the reader refuses, so the lengths
// around it still fit.
std::string rejectedRecord() {
    StrokeRecord record(fullStrokeFields());
    record.setWord(2, -1);
    return record.bytes();
}

std::string goodRecord() { return StrokeRecord(fullStrokeFields()).bytes(); }

// The -1 stands where a plain block has its record count and marks the packed layout. The three
// words after it can be set freely, to contradict the data that follows.
std::string packedHead(std::int32_t count, std::int32_t unpacked, std::int32_t packed) {
    return int32Bytes(-1) + int32Bytes(count) + int32Bytes(unpacked) + int32Bytes(packed);
}

class DamagedStrokeBlock : public testing::TestWithParam<DamageRow> {};

// Damage inside a stroke block costs the page its strokes but not the read: the result is 0, and
// list, count and length are all back to empty. A block that lies outside the file is different
// and fails the call with 17.
TEST_P(DamagedStrokeBlock, ReadsThePageWithoutStrokes) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    // The outer length word is right, so what the reader has to notice lies within the block.
    const std::int32_t block = file.dataBlock(GetParam().payload());
    file.writeFile(folder.file("a.note"));
    LogCapture log;

    IwPageFeature page;
    EXPECT_EQ(setInfoOfPageFeature(page, {{"TOTALPATH", std::to_string(block)}}, folder.file("a.note"),
                                   PageFeatureMask::all()),
              0);

    EXPECT_TRUE(page.m_trails.empty());
    EXPECT_EQ(page.m_trailsize, 0);
    EXPECT_EQ(page.m_totalpath_len, 0);
    EXPECT_EQ(page.m_trailsReadStatus, GetParam().status);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("parseTrailsDirectly error"));
}

// Counts and lengths from the file must be checked before use. The 1 << 30 lengths point far
// behind the few bytes present, and a count of 0x7FFFFFFF stands before a single four-byte record.
// One byte of LZ4 data unpacks to at most 255, so two packed bytes cannot give 255 * 2 + 1 = 511.
// Data that passes these checks but does not decode gives 9, the one status here other than 17.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedStrokeBlock,
    testing::Values(
        DamageRow{"RejectedRecord", [] { return plainTotalPath({goodRecord(), rejectedRecord()}); }, 17},
        DamageRow{"NegativeRecordLength", [] { return int32Bytes(1) + int32Bytes(-8) + goodRecord(); }, 17},
        DamageRow{"RecordPastTheEnd", [] { return int32Bytes(1) + int32Bytes(1 << 30) + goodRecord(); }, 17},
        DamageRow{"CountBeyondTheRecords", [] { return int32Bytes(0x7FFFFFFF) + int32Bytes(4) + "abcd"; }, 17},
        DamageRow{"PackedLengthPastTheEnd", [] { return packedHead(1, 10, 1 << 30) + "xx"; }, 17},
        DamageRow{"NegativePackedLength", [] { return packedHead(1, 10, -1); }, 17},
        DamageRow{"NegativeUnpackedLength", [] { return packedHead(1, -1, 2) + "xx"; }, 17},
        DamageRow{"UnpackedBeyondWhatLz4CanGive", [] { return packedHead(1, 255 * 2 + 1, 2) + "xx"; }, 17},
        DamageRow{"UndecodablePackedData", [] { return packedHead(1, 100, 4) + "\xff\xff\xff\xff"; }, 9},
        DamageRow{"PackedCountBeyondTheRecords",
                  [] {
                      std::string packed = packedTotalPath({goodRecord()});
                      // The count at offset 4 is raised to 2 while one record is packed. The data
                      // unpacks without error, and the shortage shows only when the second record
                      // is looked for.
                      packed.replace(4, 4, int32Bytes(2));
                      return packed;
                  },
                  17},
        DamageRow{"PackedRecordRejected", [] { return packedTotalPath({rejectedRecord()}); }, 17}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace notecore
