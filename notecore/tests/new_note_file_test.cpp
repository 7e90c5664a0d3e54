// A new note file written by the feature and layer writers, its handwritten layer read back
// through the codec, the palette, compositing and an image file; the feature items and the
// identifiers.

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/feature_writers.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "fake_note_clock.h"
#include "local_time_zone.h"
#include "log_capture/log_capture.h"
#include "morvo_draw_and_recg/include/tools/png_codec.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/handwritten_layer.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing::Pair;

// Writes a whole note through the feature and layer writers, follows its offsets back to the
// pixels, and then checks the single writers and the identifiers. Offsets chain the blocks: the
// last four bytes give the footer, the footer gives the page, the page the layer block, and that
// block the bitmap. Writing therefore runs the other way, each block being placed before the one
// that names it. The identifier test holds zone and clock fixed, so that identifiers of one kind
// differ in their random part alone.
constexpr int kLayerWidth = 1404;
// A decoded layer has one byte per pixel: 1404 x 1872 = 2,628,288 bytes.
constexpr int kLayerHeight = 1872;

// Owns a buffer that the run-length codec allocates and releases it with std::free. Keep one
// holder per buffer, since the destructor of each frees its pointer; a holder that was never
// filled frees null, which does nothing.
struct HeapBytes {
    unsigned char* data = nullptr;
    std::uint64_t length = 0;
    ~HeapBytes() { std::free(data); }
};

// The module block at offset as items.
ItemList moduleAt(const std::string& path, std::int64_t offset) {
    ItemList items;
    IwStream stream = iwfopen(path.c_str(), "rb");
    // EXPECT does not stop the test: after a failed read the caller gets the list as it stands,
    // and the failure prints the offset.
    EXPECT_TRUE(readModuleItemFromFile(stream, items, offset)) << offset;
    return items;
}

// The first item with the key wins, and a missing key looks the same as an empty value. Where the
// result goes to std::stoll, a missing key throws and so fails the test.
std::string valueOf(const ItemList& items, const std::string& key) {
    for (const auto& [itemKey, value] : items) {
        if (itemKey == key) return value;
    }
    return {};
}

// Writes header, FILE_FEATURE, per layer its bitmap block and layer block, a page naming the
// layers, footer and tail.
void writeNewNote(const std::string& path, const std::string& mainLayerStream, const std::string& backgroundStream) {
    // The ASSERT macros return from this helper alone, so the calling test goes on after a failure
    // in here; it verifies the file itself right after the call.
    IwStream stream = iwfopen(path.c_str(), "wb+");
    ASSERT_TRUE(writeHeaderStrToFile(stream, "note" + std::string(kCurrentFileVersion)));
    // "note" and the twenty characters of the version make 24. The footer below names FILE_FEATURE
    // by that number, so a header of another length would break the chain.
    ASSERT_EQ(std::ftell(stream.get()), 24);
    ASSERT_TRUE(writeFileFeatureForNewFile(stream, 3, true, 0, "none", 0, ""));
    ItemList page{{"PAGESTYLE", "style_white"}};
    // The pairs hold pointers, so the encoded streams are not copied, and the list order puts
    // MAINLAYER before BGLAYER both in the file and in the page items.
    for (const auto& [name, bytes] : {std::pair{"MAINLAYER", &mainLayerStream}, std::pair{"BGLAYER", &backgroundStream}}) {
        // The position has to be taken before the write: it is where the block's length word will
        // stand, and the layer block stores it as LAYERBITMAP.
        const auto bitmap = static_cast<std::int32_t>(std::ftell(stream.get()));
        ASSERT_TRUE(writeDataToFile(stream, bytes->data(), bytes->size()));
        const auto layer = static_cast<std::int32_t>(std::ftell(stream.get()));
        ASSERT_TRUE(writeLayerFeature(stream, bitmap, name, true));
        page.emplace_back(name, std::to_string(layer));
    }
    const auto pageOffset = static_cast<std::int32_t>(std::ftell(stream.get()));
    ASSERT_TRUE(writeModuleItemToFile(stream, page, ItemOrder::AsGiven));
    IwFileIndexModule index;
    index.addItem("FILE_FEATURE", 24);
    index.addItem("PAGE1", pageOffset);
    const auto footer = static_cast<std::int32_t>(std::ftell(stream.get()));
    ASSERT_TRUE(writeIndexToFile(stream, index, ItemOrder::FooterOrder));
    ASSERT_TRUE(writeTailStrToFile(stream, footer));
    // The note must be closed before the test opens it again by path; bytes still in the stream's
    // buffer would be missing there.
    ASSERT_TRUE(iwfclose(stream, kFlushSyncClose));
}

std::string encoded(const std::string& pixels) {
    // The codec allocates the output and reports its length; the returned string copies the bytes
    // before the holder frees them.
    HeapBytes stream;
    EXPECT_TRUE(compresseDataByRLE(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size(), &stream.data,
                                   stream.length));
    return {reinterpret_cast<const char*>(stream.data), stream.length};
}

TEST(NewNoteFile, HandwrittenLayerFromFileToImageFile) {
    TempFolder folder;
    const std::string path = folder.file("new.note");
    const std::string pixels = iw::test::handwrittenLayer(kLayerWidth, kLayerHeight, 7);
    // 0xFF is a blank pixel and any other value counts as ink. A share of 0.04 is about 105,000
    // pixels; a layer without ink would make the round trip trivial.
    const double ink = double(std::count_if(pixels.begin(), pixels.end(), [](char p) { return p != '\xFF'; })) / pixels.size();
    EXPECT_NEAR(ink, 0.04, 0.01) << "the generator's share of ink";
    writeNewNote(path, encoded(pixels), encoded(std::string(kLayerWidth * kLayerHeight, '\xFF')));
    ASSERT_TRUE(verifyNoteFileUseful(path.c_str()));

    // FILE_FEATURE: the items in table order, as the fixture builder writes them.
    const ItemList feature = moduleAt(path, 24);
    ASSERT_EQ(feature.size(), 14u);
    EXPECT_THAT(valueOf(feature, "FILE_ID"), MatchesRegex("^F[0-9]{20}[0-9A-Za-z]{12}$"));
    // FILE_ID contains a time stamp and random characters, so the expected list takes it from the
    // file once its form has been checked.
    const NoteFileBuilder::TextItems expected = {
        {"MODULE_LABEL", "IWFILE_FEATURE"}, {"FILE_TYPE", "NOTE"}, {"APPLY_EQUIPMENT", "KESTREL"},
        {"FINALOPERATION_PAGE", "1"},      {"FINALOPERATION_LAYER", "1"}, {"DEVICE_DPI", "0"}, {"SOFT_DPI", "0"},
        {"FILE_PARSE_TYPE", "0"},          {"MORVO_ETMD", "0"},          {"FILE_ID", valueOf(feature, "FILE_ID")},
        {"FILE_RECOGN_TYPE", "0"},         {"FILE_RECOGN_LANGUAGE", "none"}, {"HORIZONTAL_CHECK", "0"},
        {"IS_OLD_APPLY_EQUIPMENT", "1"},
    };
    // The reference gets no header, so its bytes are the block alone. Comparing them covers the
    // length word and the item order as well as the values.
    NoteFileBuilder reference;
    reference.moduleBlock(expected);
    EXPECT_EQ(iw::test::readFileBytes(path).substr(24, reference.bytes().size()), reference.bytes());

    // The MAINLAYER bitmap back through its layer block.
    const std::string file = iw::test::readFileBytes(path);
    const std::int32_t footer = container::decodeInt32(reinterpret_cast<const unsigned char*>(file.data()) + file.size() - 4);
    const ItemList page = moduleAt(path, std::stoll(valueOf(moduleAt(path, footer), "PAGE1")));
    const ItemList layer = moduleAt(path, std::stoll(valueOf(page, "MAINLAYER")));
    const std::int64_t bitmap = std::stoll(valueOf(layer, "LAYERBITMAP"));
    std::uint64_t streamLength = 0;
    // The length is read first to size the buffer, because readDataFromFile refuses one smaller
    // than the stored length.
    ASSERT_TRUE(readLenFromFile(path.c_str(), bitmap, streamLength));
    std::string stored(streamLength, '\0');
    ASSERT_TRUE(readDataFromFile(path.c_str(), bitmap, stored.data(), stored.size()));
    HeapBytes decoded;
    // The decoder is told how many pixels to produce, and the comparison below reads just that
    // many bytes, so it may run only after success.
    ASSERT_TRUE(uncompresseDataByRLE(&decoded.data, pixels.size(), reinterpret_cast<const unsigned char*>(stored.data()),
                                     stored.size()));
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(decoded.data), pixels.size()), pixels);

    // Rendered over a white page and written to a folder and file with non-ASCII names.
    const cv::Mat colour = convertTo32BitMatForLayer(pointer2Mat(decoded.data, kLayerWidth, kLayerHeight));
    // cv::Mat takes rows before columns, while pointer2Mat above takes the width first. 255 in all
    // four channels makes an opaque white page.
    cv::Mat white(kLayerHeight, kLayerWidth, CV_8UC4, cv::Scalar::all(255));
    ASSERT_TRUE(overlayImage_back(colour, white));
    EXPECT_EQ(white.at<cv::Vec4b>(0, 0), cv::Vec4b(255, 255, 255, 255));
    std::filesystem::create_directory(folder.path() / "Seiten ü");
    const std::string image = (folder.path() / "Seiten ü" / "页 1.png").string();
    ASSERT_TRUE(iw_imwrite(image, white));
    // Reading unchanged keeps the alpha channel; a plain colour read would give three channels and
    // fail the type check.
    const cv::Mat readBack = iw_imread(image, kReadUnchanged);
    ASSERT_EQ(readBack.type(), CV_8UC4);
    ASSERT_EQ(readBack.size(), white.size());
    // Comparing two four-channel images gives a four-channel mask, but countNonZero accepts a
    // single channel, hence the reshape.
    EXPECT_EQ(cv::countNonZero(cv::Mat(readBack != white).reshape(1)), 0);
    // A page that had stayed white would pass the comparisons above.
    EXPECT_GT(cv::countNonZero(cv::Mat(white != cv::Scalar::all(255)).reshape(1)), 0) << "the ink shows";
}

// The items a writer puts into a fresh file, after the header.
ItemList writtenItems(const std::function<bool(IwStream&)>& write) {
    TempFolder folder;
    const std::string path = folder.file("items.note");
    {
        IwStream stream = iwfopen(path.c_str(), "wb+");
        EXPECT_TRUE(writeHeaderStrToFile(stream, "note" + std::string(kCurrentFileVersion)));
        EXPECT_TRUE(write(stream));
        // Closing inside this scope puts the block on disk before moduleAt opens the file again.
        EXPECT_TRUE(iwfclose(stream, kFlushSyncClose));
    }
    return moduleAt(path, 24);
}

TEST(FeatureWriters, ItemsOfEachForm) {
    const ItemList unknownType =
        writtenItems([](IwStream& s) { return writeFileFeatureForNewFile(s, 7, false, 5, "zh_CN", -2, "abc"); });
    // The number after the stream picks the equipment: 3 gave KESTREL in the test above, 5 gives
    // HERON below, and 7 has no name, so the text "NULL" is written instead of the writer failing.
    EXPECT_EQ(valueOf(unknownType, "APPLY_EQUIPMENT"), "NULL");
    EXPECT_EQ(valueOf(unknownType, "FILE_TYPE"), "MARK");
    // The given text leads the identifier and a fixed ending takes the place of stamp and random
    // part.
    EXPECT_EQ(valueOf(unknownType, "FILE_ID"), "abcFILEID0000");
    EXPECT_EQ(valueOf(unknownType, "FILE_RECOGN_TYPE"), "5");
    EXPECT_EQ(valueOf(unknownType, "HORIZONTAL_CHECK"), "-2");

    const ItemList withId = writtenItems([](IwStream& s) { return writeFileFeatureWithId(s, 5, "F123", true); });
    // Two items fewer than the new-file form: the block ends at FILE_RECOGN_LANGUAGE, without
    // HORIZONTAL_CHECK and IS_OLD_APPLY_EQUIPMENT.
    ASSERT_EQ(withId.size(), 12u);
    EXPECT_EQ(withId.back(), (std::pair<std::string, std::string>{"FILE_RECOGN_LANGUAGE", "none"}));
    EXPECT_EQ(valueOf(withId, "APPLY_EQUIPMENT"), "HERON");
    EXPECT_EQ(valueOf(withId, "FILE_ID"), "F123");
    EXPECT_EQ(valueOf(withId, "FILE_RECOGN_TYPE"), "0");

    EXPECT_THAT(writtenItems([](IwStream& s) { return writeLayerFeature(s, 1024, "MAINLAYER", false); }),
                ElementsAre(Pair("LAYERTYPE", "MARK"), Pair("LAYERPROTOCOL", "MORVO_RLE"), Pair("LAYERNAME", "MAINLAYER"),
                            Pair("LAYERPATH", "0"), Pair("LAYERBITMAP", "1024"), Pair("LAYERVECTORGRAPH", "0"),
                            Pair("LAYERRECOGN", "0")));
}

TEST(FeatureWriters, ValuesThatWouldInjectItemsWriteNoBlock) {
    TempFolder folder;
    const std::string path = folder.file("evil.note");
    LogCapture log;
    // Read back, the first value would close its own item at '>' and add a second FILE_ID; the
    // second value would add LAYERBITMAP:9 beside the real offset 1.
    for (const auto& write : std::vector<std::function<bool(IwStream&)>>{
             [](IwStream& s) { return writeFileFeatureForNewFile(s, 3, true, 0, "x><FILE_ID:evil", 0, ""); },
             [](IwStream& s) { return writeLayerFeature(s, 1, "MAIN><LAYERBITMAP:9", true); },
         }) {
        // "wb+" truncates, so the second writer also starts from an empty file.
        IwStream stream = iwfopen(path.c_str(), "wb+");
        ASSERT_TRUE(writeHeaderStrToFile(stream, "note" + std::string(kCurrentFileVersion)));
        EXPECT_FALSE(write(stream));
        EXPECT_FALSE(stream) << "the failed writer closed the stream";
        // The header alone remains: the refusal comes before even a length word reaches the file.
        EXPECT_EQ(iw::test::readFileBytes(path).size(), 24u);
    }
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("write feature into file failed"));
}

TEST(Identifiers, TimeStampAndRandomPart) {
    test::LocalTimeZone zone("UTC");
    // The stamp has fourteen digits of date and time and six of the fraction, so the 7 given here
    // comes out as 000007.
    test::FakeNoteClock clock(test::localWallTime(2026, 1, 2, 3, 4, 5, 7));
    LogCapture log;
    const std::string first = generatePageId(true);
    const std::string second = generatePageId(false);
    EXPECT_THAT(first, MatchesRegex("^P20260102030405000007[0-9A-Za-z]{12}$"));
    // The letter and twenty digits fill 21 characters, so substr(21) is the random part.
    EXPECT_NE(first.substr(21), second.substr(21));
    // The flag decides whether the identifier is logged: true for the first, false for the second.
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("pageid:" + first));
    EXPECT_THAT(log.messages(google::GLOG_INFO), testing::Not(Contains("pageid:" + second)));
    const std::string file = generateFileId();
    EXPECT_THAT(file, MatchesRegex("^F20260102030405000007[0-9A-Za-z]{12}$"));
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("fileid:" + file));

    // Fresh threads seed their own generators: no shared sequence.
    std::string fromThreads[2];
    // Each thread writes its own array slot, and both are joined before the slots are compared.
    std::thread one([&] { fromThreads[0] = generatePageId(false); });
    std::thread two([&] { fromThreads[1] = generatePageId(false); });
    one.join();
    two.join();
    EXPECT_NE(fromThreads[0], fromThreads[1]);
}

}  // namespace
}  // namespace notecore
