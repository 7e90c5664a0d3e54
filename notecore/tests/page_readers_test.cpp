// The page readers of both families, the layer readers and the keyword-text reader: one table
// of result codes, the layers of a page, and the copy of a page's layers into another file.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "log_capture/log_capture.h"
#include "model_note.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using test::ModelNote;
using testing::Contains;
using testing::IsEmpty;
using testing::StartsWith;

using PageReader = std::function<std::int32_t(IwFileLoad& load, int page)>;

// The wrappers give readers with different signatures the one shape the table needs. The records
// they fill are local and dropped, because the table compares result codes and log lines, not
// content.
std::int32_t familyA(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    return load.fetchIndexFilefeaPagefea(index, feature, record, page, PageFeatureMask::all());
}
std::int32_t familyAForCopy(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    return load.fetchIndexFilefeaPagefeaForCopy(index, feature, record, page);
}
std::int32_t familyAWithoutStrokes(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature record;
    return load.fetchIndexFilefeaPagefeaWithoutParseTrail(index, feature, record, page);
}
// This reader takes no file feature, which is why its row still expects 0 on a note whose footer
// lacks that entry, where the other family A readers give 16.
std::int32_t familyAWithoutFeature(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    IwPageFeature record;
    return load.fetchIndexPagefea(index, record, page);
}
std::int32_t familyB(IwFileLoad& load, int page) {
    IwPageFeature record;
    return load.fetchPageFeature(record, page, PageFeatureMask::all());
}
// The caller of this reader supplies the index, so it is fetched first. The result of that fetch
// is ignored on purpose: with an unbound loader the row wants the code of the page reader itself,
// 30.
std::int32_t familyBWithIndex(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    load.fetchIndex(index);
    IwPageFeature record;
    return load.fetchPageFeatureWithIndex(record, index, page, PageFeatureMask::all());
}
std::int32_t familyBForSearch(IwFileLoad& load, int page) {
    IwFileIndexModule index;
    load.fetchIndex(index);
    IwPageFeature record;
    return load.fetchPageFeatureForSearch(record, index, page);
}
std::int32_t familyBLayerinfo(IwFileLoad& load, int page) {
    IwPageFeature record;
    return load.fetchPageFeatureLayerinfo(record, page);
}
std::int32_t familyBOld(IwFileLoad& load, int page) {
    IwPageFeature record;
    return load.fetchPageFeatureOld(record, page);
}
// The page record is made by hand, with one offset in its main layer field, so no page has to be
// read first. The rows use it for a loader that is not bound, for a name no layer has, and for an
// offset at which the block read is refused.
std::int32_t layerOf(IwFileLoad& load, const char* name) {
    IwLayerFeature layer;
    IwPageFeature page;
    page.m_mainlayer = 24;
    return load.fetchLayerFeature(layer, page, name);
}

// One row is one call: the reader, the page number it gets and the code and error line expected.
// The last two fields have defaults, so rows on a sound, bound note leave them out.
struct ReaderRow {
    const char* name;
    PageReader read;
    int page;
    std::int32_t code;
    std::string errorLine;  // an error line starts with it; empty: none
    // Runs on the note before it is written. It may change the items and leave the finishing to
    // the test, or finish the note itself.
    std::function<void(ModelNote&)> change = {};
    // False leaves the loader without a file, for the rows on unbound loaders.
    bool bind = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failing test would print the row as raw bytes.
void PrintTo(const ReaderRow& row, std::ostream* out) { *out << row.name; }

class PageReaderCodes : public testing::TestWithParam<ReaderRow> {};

TEST_P(PageReaderCodes, GivesTheCodeAndClosesEveryFile) {
    TempFolder folder;
    ModelNote note = test::modelNoteBody();
    if (GetParam().change) GetParam().change(note);
    // A change that has already finished the note has set its footer offset. Finishing it again
    // would put the default tail behind the special one and undo the case.
    if (note.footer == 0) test::finish(note);
    note.file.writeFile(folder.file("a.note"));
    IwFileLoad load;
    if (GetParam().bind) {
        ASSERT_TRUE(load.init_fileload(folder.file("a.note")));
    }
    // Counted after binding and right before the read, so a file that the reader opens and leaves
    // open shows up as a difference.
    const int descriptors = test::openDescriptorCount();
    // Capturing begins after binding, so messages from init_fileload cannot satisfy or spoil the
    // checks below.
    LogCapture log;

    EXPECT_EQ(GetParam().read(load, GetParam().page), GetParam().code);

    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    // A row without an error line demands that no error is logged at all. Otherwise one matching
    // line is enough, and further error lines are allowed.
    if (GetParam().errorLine.empty()) {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
    } else {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith(GetParam().errorLine)));
    }
}

// Relies on the file feature being the first footer item, and on running before the footer is
// written.
void dropFileFeature(ModelNote& note) { note.footerItems.erase(note.footerItems.begin()); }
// The whole note is replaced, because the version is fixed when the body is built. It is finished
// here with its own tail argument, and the row expects family A to read it with code 0.
void olderWithoutTailWord(ModelNote& note) {
    note = test::modelNoteBody("IW_FILE_VER_20230015");
    test::finish(note, "");
}
// The tail word is compared by case: TAIL in place of tail makes family A give 3. fetchPageFeature
// reports the same damage as 14, because to it the index could not be fetched.
void currentWithoutTailWord(ModelNote& note) { test::finish(note, "TAIL"); }

// The note has pages 1 to 3, so 0 and 4 are the nearest numbers outside. The families disagree on
// codes and callers may depend on that: for a missing page family A gives 5, fetchPageFeature
// gives 6 and the other family B readers give 5. An unbound loader gives 12 in family A and 30 in
// family B and the layer reader. Even the wording differs, as in "no page data find 4" against "no
// page data find:4", so the texts must be kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageReaderCodes,
    testing::Values(
        ReaderRow{"A_Reads", familyA, 3, 0, ""},
        ReaderRow{"A_PageZero", familyA, 0, 5, "no page data find 0"},
        ReaderRow{"A_PageFour", familyA, 4, 5, "no page data find 4"},
        ReaderRow{"AForCopy_PageFour", familyAForCopy, 4, 5, "no page data find 4"},
        ReaderRow{"AWithoutStrokes_PageFour", familyAWithoutStrokes, 4, 5, "no page data find 4"},
        ReaderRow{"AWithoutFeature_PageFour", familyAWithoutFeature, 4, 5, "no page data find:4"},
        ReaderRow{"B_PageZero", familyB, 0, 6, "page moudle not exist:0"},
        ReaderRow{"B_PageFour", familyB, 4, 6, "page moudle not exist:4"},
        ReaderRow{"BWithIndex_PageFour", familyBWithIndex, 4, 5, "page moudle not exist:4"},
        ReaderRow{"BForSearch_PageZero", familyBForSearch, 0, 5, "page moudle not exist:0"},
        ReaderRow{"BLayerinfo_PageFour", familyBLayerinfo, 4, 5, "page moudle not exist:4"},
        ReaderRow{"BOld_PageFour", familyBOld, 4, 5, "page data not exist:4"},
        ReaderRow{"BOld_Reads", familyBOld, 1, 0, ""},
        ReaderRow{"A_Unbound", familyA, 1, 12, "init path error", {}, false},
        ReaderRow{"AWithoutFeature_Unbound", familyAWithoutFeature, 1, 12, "init path error", {}, false},
        ReaderRow{"B_Unbound", familyB, 1, 30, "module not init", {}, false},
        ReaderRow{"BWithIndex_Unbound", familyBWithIndex, 1, 30, "module not init", {}, false},
        ReaderRow{"BOld_Unbound", familyBOld, 1, 30, "module not init", {}, false},
        ReaderRow{"Layer_Unbound", [](auto& l, int) { return layerOf(l, "MAINLAYER"); }, 1, 30, "module not init", {},
                  false},
        ReaderRow{"A_NoFileFeature", familyA, 1, 16, "filefeature not exist", dropFileFeature},
        ReaderRow{"AForCopy_NoFileFeature", familyAForCopy, 1, 16, "filefeature not exist", dropFileFeature},
        ReaderRow{"AWithoutStrokes_NoFileFeature", familyAWithoutStrokes, 1, 16, "filefeature not exist",
                  dropFileFeature},
        ReaderRow{"AWithoutFeature_NoFileFeature", familyAWithoutFeature, 1, 0, "", dropFileFeature},
        ReaderRow{"A_OlderVersionWithoutTailWord", familyA, 2, 0, "", olderWithoutTailWord},
        ReaderRow{"A_CurrentVersionWithWrongTailWord", familyA, 2, 3, "file trail str error", currentWithoutTailWord},
        ReaderRow{"B_FooterNotRead", familyB, 2, 14, "fetchIndex error", currentWithoutTailWord},
        ReaderRow{"Layer_UnknownName", [](auto& l, int) { return layerOf(l, "LAYER4"); }, 1, 17,
                  "Unknown Layer Name.Please check para sLayer first. sLayer:LAYER4"},
        ReaderRow{"Layer_BlockRefused", [](auto& l, int) { return layerOf(l, "MAINLAYER"); }, 1, 17,
                  "readModuleItemFromFile error"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page with MAINLAYER and BGLAYER only, each a layer block with a bitmap data block.
struct LayerNote {
    std::string path;
    std::string mainBitmap = std::string("\x63\x05\x10\x81", 4);
    // The explicit length is needed: the first byte is zero, and a string made from the bare
    // literal would end there and be empty.
    std::string bgBitmap = std::string("\x00\x7f", 2);
};

// Blocks are written from the inside out, since a block can name another only by an offset already
// known: bitmap, layer, page, footer, tail.
LayerNote writeLayerNote(const TempFolder& folder) {
    LayerNote note;
    note.path = folder.file("layers.note");
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t feature = file.moduleBlock({{"FILE_TYPE", "NOTE"}});
    const std::int32_t mainBitmap = file.dataBlock(note.mainBitmap);
    const std::int32_t main = file.moduleBlock({{"LAYERTYPE", "MAINLAYER"}, {"LAYERPROTOCOL", "MORVO_RLE"},
                                                {"LAYERNAME", "MAINLAYER"}, {"LAYERPATH", "0"},
                                                {"LAYERBITMAP", std::to_string(mainBitmap)},
                                                {"LAYERVECTORGRAPH", "0"}, {"LAYERRECOGN", "0"}});
    const std::int32_t bgBitmap = file.dataBlock(note.bgBitmap);
    // Two keys are enough here; the keys left out keep their defaults when the layer is read.
    const std::int32_t bg = file.moduleBlock({{"LAYERNAME", "BGLAYER"}, {"LAYERBITMAP", std::to_string(bgBitmap)}});
    // LAYER1 is present with offset 0, while LAYER2 and LAYER3 have no key. Both forms mean that
    // the page lacks the layer.
    const std::int32_t page = file.moduleBlock({{"MAINLAYER", std::to_string(main)},
                                                {"LAYER1", "0"},
                                                {"BGLAYER", std::to_string(bg)}});
    const std::int32_t footer = file.footer({{"FILE_FEATURE", feature}, {"PAGE1", page}});
    file.tail("tail", footer);
    file.writeFile(note.path);
    return note;
}

// Takes the length from m_lenCompressData and not from the vector, which holds one more byte, the
// closing zero. Zero bytes inside the bitmap are kept, because the string is built with a length.
std::string heldBytes(const IwLayerFeature& layer) {
    return std::string(reinterpret_cast<const char*>(layer.m_p_comopressData.data()), layer.m_lenCompressData);
}

TEST(LayerReaders, ReadTheLayersThePageHas) {
    TempFolder folder;
    const LayerNote note = writeLayerNote(folder);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(note.path));
    IwPageFeature page;
    ASSERT_EQ(load.fetchPageFeature(page, 1, PageFeatureMask::all()), 0);

    IwLayerFeature main, layer1, layer2, layer3, bg;
    // Set beforehand to show that the record of an absent layer is left alone and not reset. A
    // caller who reuses a record therefore still sees its old content.
    layer2.LAYERNAME = "untouched";
    // The loader is a fresh one without a file: the path argument decides what is read, and the
    // page record supplies the offsets.
    ASSERT_EQ(IwFileLoad().fetchLayersFeature(main, layer1, layer2, layer3, bg, page, note.path), 0);

    EXPECT_EQ(main.LAYERPROTOCOL, "MORVO_RLE");
    EXPECT_EQ(heldBytes(main), note.mainBitmap);
    EXPECT_EQ(main.m_p_comopressData.back(), 0) << "the bytes end with a zero byte";
    EXPECT_EQ(bg.LAYERNAME, "BGLAYER");
    EXPECT_EQ(heldBytes(bg), note.bgBitmap);
    EXPECT_EQ(layer1.LAYERNAME, "none");
    EXPECT_EQ(layer2.LAYERNAME, "untouched");
    EXPECT_TRUE(layer3.m_p_comopressData.empty());

    LogCapture log;
    // The same valid page record with a path to no file fails with 30, before any layer is looked
    // at.
    EXPECT_EQ(IwFileLoad().fetchLayersFeature(main, layer1, layer2, layer3, bg, page, folder.file("none")), 30);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("file init error"));
}

TEST(LayerReaders, CopyTheLayersOfAPageIntoAnotherFile) {
    TempFolder folder;
    const LayerNote note = writeLayerNote(folder);
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(note.path));
    IwPageFeature page;
    ASSERT_EQ(load.fetchPageFeature(page, 1, PageFeatureMask::all()), 0);
    IwLayerFeature main, layer1, layer2, layer3, bg;
    ASSERT_EQ(load.fetchLayersFeature(main, layer1, layer2, layer3, bg, page, note.path), 0);
    // LAYER1 and LAYER3 get blocks of their own; LAYER2 stays absent.
    page.m_layer1 = page.m_mainlayer;
    // A nonzero offset marks the layer as present. The copy then replaces it with the offset of
    // the new block in the destination.
    page.m_layer3 = page.m_mainlayer;
    layer1 = {};
    layer1.LAYERNAME = "LAYER1";
    layer1.LAYERBITMAP = 999;  // an offset into the source file; no bytes held
    layer3 = {};
    layer3.LAYERNAME = "LAYER3";
    // The length counts the three bitmap bytes, and the vector below holds a fourth, zero byte,
    // the same form the layer reader produces.
    layer3.m_lenCompressData = 3;
    layer3.m_p_comopressData = {'a', 'b', 'c', 0};
    const std::string destination = folder.file("copy.note");
    // The copy appends to a file that must already exist, so the destination gets a header first.
    // No footer or tail is needed for it.
    NoteFileBuilder header;
    header.header("note", "IW_FILE_VER_20260016");
    header.writeFile(destination);

    // No block can start at -1, so an output that still holds it afterwards was not written.
    std::int32_t mainOffset = -1, layer1Offset = -1, layer2Offset = -1, layer3Offset = -1;
    ASSERT_EQ(load.copyNoteLayer(destination, page, main, layer1, layer2, layer3, mainOffset, layer1Offset,
                                 layer2Offset, layer3Offset),
              0);

    EXPECT_EQ(layer2Offset, -1);
    EXPECT_EQ(page.m_layer2, 0);
    // The copy updates the page record as well as the outputs, so the record now holds offsets
    // into the destination and no longer fits the source file.
    EXPECT_EQ(page.m_mainlayer, mainOffset);
    EXPECT_EQ(page.m_layer1, layer1Offset);
    EXPECT_EQ(page.m_layer3, layer3Offset);
    IwFileLoad copy;
    // Reading back through a second loader checks the bytes stored in the destination, not the
    // records still in memory.
    ASSERT_TRUE(copy.init_fileload(destination));
    IwLayerFeature copiedMain, copied1, copied3;
    ASSERT_EQ(copy.fetchLayerFeature(copiedMain, page, "MAINLAYER"), 0);
    ASSERT_EQ(copy.fetchLayerFeature(copied1, page, "LAYER1"), 0);
    ASSERT_EQ(copy.fetchLayerFeature(copied3, page, "LAYER3"), 0);
    EXPECT_EQ(heldBytes(copiedMain), note.mainBitmap);
    EXPECT_EQ(copiedMain.LAYERPROTOCOL, "MORVO_RLE");
    EXPECT_EQ(copied1.LAYERBITMAP, 0) << "no bitmap bytes: no offset into another file";
    EXPECT_EQ(copied1.LAYERNAME, "LAYER1");
    EXPECT_EQ(heldBytes(copied3), "abc");
}

TEST(LayerReaders, CopyStopsAtALayerThatCannotBeAppended) {
    TempFolder folder;
    IwPageFeature page;
    // The page has a main layer and no other, so the same layer record and the same unused
    // variable can stand in for the remaining three.
    page.m_mainlayer = 24;
    IwLayerFeature layer;
    std::int32_t offset = -1, unused = -1;
    LogCapture log;
    EXPECT_EQ(IwFileLoad().copyNoteLayer(folder.file("missing.note"), page, layer, layer, layer, layer, offset, unused,
                                         unused, unused),
              5);
    // The page record takes a new offset only after the layer was appended, so a failed copy
    // leaves the old one in place.
    EXPECT_EQ(page.m_mainlayer, 24);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("copyNoteLayer mainlayer error"));
}

TEST(LayerRecord, SitesItemsAndBitmapBlocks) {
    IwLayerFeature layer;
    ItemList items;
    layer.layerFeatureToItems(items);
    EXPECT_EQ(items, (ItemList{{"LAYERTYPE", "none"}, {"LAYERPROTOCOL", "none"}, {"LAYERNAME", "none"},
                               {"LAYERPATH", "0"}, {"LAYERBITMAP", "0"}, {"LAYERVECTORGRAPH", "0"},
                               {"LAYERRECOGN", "0"}}));
    layer.LAYERBITMAP = 7;
    layer.LAYERVECTORGRAPH = 8;
    // The arguments stand for bitmap, path, vector graph and recognition, in that order. Zero and
    // negative values leave a field as it is: the bitmap keeps 7 and the vector graph keeps 8,
    // while the path takes 500.
    layer.setSites(0, 500, -1, 0);
    EXPECT_EQ(layer.LAYERBITMAP, 7);
    EXPECT_EQ(layer.LAYERPATH, 500);
    EXPECT_EQ(layer.LAYERVECTORGRAPH, 8);
    EXPECT_EQ(layer.LAYERRECOGN, 0);

    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t bitmap = file.dataBlock("xyz");
    // A length word that promises 100 bytes at the very end of the file, where none follow.
    const std::int32_t cut = file.lengthWord(100);
    file.writeFile(folder.file("a.note"));
    IwLayerFeature read;
    ASSERT_EQ(read.setInfoOfLayerFeature({{"LAYERBITMAP", std::to_string(bitmap)}}, folder.file("a.note")), 0);
    EXPECT_EQ(read.setInfoOfLayerFeature({{"LAYERBITMAP", "0"}, {"LAYERNAME", "n"}}, folder.file("a.note")), 0);
    EXPECT_EQ(heldBytes(read), "xyz") << "LAYERBITMAP 0 keeps the bytes read before";
    LogCapture log;
    EXPECT_EQ(read.setInfoOfLayerFeature({{"LAYERBITMAP", std::to_string(cut)}}, folder.file("a.note")), 17);
    // Two bytes before the end there is no room for a four-byte length word, so this fails before
    // any length is known.
    EXPECT_EQ(read.setInfoOfLayerFeature({{"LAYERBITMAP", std::to_string(file.size() - 2)}}, folder.file("a.note")), 17);
    // The failed calls carried no LAYERNAME, so the name from the earlier call must still be
    // there.
    EXPECT_EQ(read.LAYERNAME, "n");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith("compress data m_siteCompressData error.")));
}

struct KeywordRow {
    const char* name;
    // Offsets are known only once the file is being built, so a row holds a function that adds its
    // block and returns where to read.
    std::function<std::int32_t(NoteFileBuilder&)> build;  // returns the offset to read
    std::int32_t code;
    std::string text;
    // The length of the whole block, which can be larger than that of the text: seven bytes
    // against the three of "abc".
    std::int32_t length;
};

void PrintTo(const KeywordRow& row, std::ostream* out) { *out << row.name; }

class KeywordText : public testing::TestWithParam<KeywordRow> {};

TEST_P(KeywordText, ReadsTheBlockOrClosesTheCallersFile) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t offset = GetParam().build(file);
    // More data follows the block under test, so the position check below cannot pass just because
    // the stream stands at the end of the file.
    file.dataBlock("after");
    file.writeFile(folder.file("a.note"));
    IwStream stream = iwfopen(folder.file("a.note").c_str(), "rb");
    LogCapture log;

    // Both outputs start with values no row expects, so a success that fails to set them is
    // noticed.
    std::int32_t length = -99;
    std::string text = "former";
    EXPECT_EQ(IwFileLoad().fetchKeywordBySite(stream, offset, length, text), GetParam().code);

    if (GetParam().code == 0) {
        EXPECT_EQ(text, GetParam().text);
        EXPECT_EQ(length, GetParam().length);
        ASSERT_TRUE(stream);
        EXPECT_EQ(std::ftell(stream.get()), offset + 4 + length) << "positioned after the block";
    } else {
        // The stream is passed by reference, and on failure the reader closes it. The caller must
        // not go on reading from it and has to open the file again.
        EXPECT_FALSE(stream) << "the caller's file is closed and its handle cleared";
        EXPECT_EQ(text, "former");
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("keywordContentSite error"));
    }
}

// The first row needs the explicit length 7 to get the zero byte and "def" into the block. In the
// second, the file grows by 4 + 5 bytes after the offset is chosen, so the read starts three bytes
// before the end, one too few for a length word. The last two rows have a complete length word
// with a value that cannot be right: one is negative, the other is far larger than what is left of
// the file.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeywordText,
    testing::Values(
        KeywordRow{"TextStopsAtAZeroByte", [](auto& f) { return f.dataBlock(std::string("abc\0def", 7)); }, 0, "abc", 7},
        KeywordRow{"ThreeBytesBeforeTheEnd",
                   [](auto& f) {
                       f.dataBlock("x");
                       return f.size() + 9 - 3;  // "after" follows: its block is 9 bytes
                   },
                   17, "", 0},
        KeywordRow{"NegativeLength", [](auto& f) { return f.lengthWord(-5); }, 17, "", 0},
        KeywordRow{"LengthPastTheEnd", [](auto& f) { return f.lengthWord(1000); }, 17, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace notecore
