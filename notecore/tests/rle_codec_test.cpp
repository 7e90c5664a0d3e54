// The layer bitmap codec: the run table, empty layers, the eight-pixel fast path against the
// fixture's reference encoder, the two decoding tables and damaged streams.

#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log_capture/log_capture.h"
#include "note_fixture/rle_stream_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::referenceRleEncode;
using iw::test::RleStreamBuilder;
using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;

// A malloc'ed buffer freed on scope exit, as the codec hands them out.
struct HeapBuffer {
    unsigned char* data = nullptr;
    std::uint64_t length = 0;
    ~HeapBuffer() { std::free(data); }
    // Takes the length from the field and not from a terminator, so zero pixels are kept. The
    // decoders do not report a length, so after them the caller sets it.
    std::string text() const { return {reinterpret_cast<const char*>(data), length}; }
};

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string encode(const std::string& pixels) {
    HeapBuffer stream;
    EXPECT_TRUE(compresseDataByRLE(bytesOf(pixels), pixels.size(), &stream.data, stream.length));
    return stream.text();
}

// RLE_0 is the table of the newer files and RLE_1 that of the older ones, against what the numbers
// suggest. The size is the number of pixels wanted, which can be more than the stream describes.
std::string decodeWith(RLE_VERSION version, const std::string& stream, std::uint64_t size) {
    HeapBuffer pixels;
    const auto decoder = version == RLE_0 ? uncompresseDataByRLE : uncompresseDataByRLE_1_to_14;
    EXPECT_TRUE(decoder(&pixels.data, size, bytesOf(stream), stream.size()));
    pixels.length = size;
    return pixels.text();
}

// The casts matter where char is signed: 0x9D would be negative, and the shift would give an index
// below zero. As unsigned it gives 9 and D.
std::string hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[static_cast<unsigned char>(byte) >> 4];
        text += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return text;
}

TEST(RleEncoder, RunLengthsSplitIntoPairs) {
    // Each pair is a colour code and a length byte. Below 0x80 the byte stands for itself plus one
    // pixels; from 0x80 on, for its low seven bits plus one, times 128. So 20000 is FF for 16384,
    // 9B for 28 * 128 = 3584 and 1F for the last 32.
    const struct {
        std::uint64_t pixels;
        const char* pairs;
    } rows[] = {
        {1, "62 00"},           {127, "62 7E"},        {128, "62 80"},          {129, "62 80 62 00"},
        {256, "62 81"},         {16383, "62 FE 62 7E"}, {16384, "62 FF"},       {16385, "62 FF 62 00"},
        {20000, "62 FF 62 9B 62 1F"},                  {32768, "62 FF 62 FF"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hex(encode(std::string(row.pixels, '\xFF'))), row.pairs) << row.pixels;
    }
}

TEST(RleEncoder, EmptyLayersOfBothModels) {
    // 1404 * 1872 is 2628288 pixels: 160 full pairs cover 2621440, B4 covers 53 * 128 = 6784 and
    // 3F the last 64. That makes 162 pairs, or 324 bytes. The larger page is exactly 300 full
    // pairs, so it has no remainder to write.
    const std::string small = encode(std::string(1404 * 1872, '\xFF'));
    ASSERT_EQ(small.size(), 324u);
    EXPECT_EQ(small, RleStreamBuilder().run(0xFF, 160 * 16384).pair(0x62, 0xB4).pair(0x62, 0x3F).bytes());
    EXPECT_EQ(encode(std::string(1920 * 2560, '\xFF')), RleStreamBuilder().run(0xFF, 300 * 16384).bytes());
    EXPECT_EQ(encode(std::string(1920 * 2560, '\xFF')).size(), 600u);
}

TEST(RleEncoder, EightPixelsOfAnyValueAreOnePair) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. The length byte 0x07 stands for eight pixels.
    for (int value = 0; value < 256; ++value) {
        const std::string stream = encode(std::string(8, static_cast<char>(value)));
        EXPECT_EQ(stream, RleStreamBuilder().pair(iw::test::rleCodeOf(value), 0x07).bytes()) << value;
    }
}

TEST(RleEncoder, ZeroPixelsGiveAnEmptyStreamAndAHeldBufferIsReleased) {
    HeapBuffer stream;
    stream.data = static_cast<unsigned char*>(std::malloc(64));  // leaks under LSan unless released
    // With a count of zero a null source is accepted. The result is a buffer that is not null with
    // length 0, so an empty stream can be told from a failed call, which leaves null as in the
    // next test.
    ASSERT_TRUE(compresseDataByRLE(nullptr, 0, &stream.data, stream.length));
    EXPECT_NE(stream.data, nullptr);
    EXPECT_EQ(stream.length, 0u);
}

TEST(RleEncoder, ImpossibleWorkBufferFailsWithItsMessage) {
    constexpr std::uint64_t huge = std::uint64_t{1} << 63;
    // Only one pixel lies behind the pointer, so the encoder has to fail before it walks through
    // the source.
    const unsigned char pixel = 0;
    for (const auto& [count, message] : {std::pair{huge, "compresseDataByRLE ori_dst_data_value malloc failed"},
                                         std::pair{huge + 1, "malloc ori_dst_data_value failed"}}) {
        // A new capture for each row, so the message of the first count cannot satisfy the check
        // of the second.
        LogCapture log;
        HeapBuffer stream;
        EXPECT_FALSE(compresseDataByRLE(&pixel, count, &stream.data, stream.length));
        EXPECT_EQ(stream.data, nullptr);
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(message));
    }
}

TEST(RleEncoder, RunEmitterReducesTheRunAndCountsItsBytes) {
    // The run is 33068 pixels. Two full pairs take 32768 and leave 300, the value run keeps; then
    // 81 writes 256 and 2B the last 44. The four pairs are 8 bytes, which raise outLength from 10
    // to 18. They go to the start of out, since outLength only counts.
    std::uint64_t run = 16384 * 2 + 300;
    std::uint64_t outLength = 10;
    unsigned char out[16];
    EXPECT_EQ(emitRunPairs(run, 0x9D, out, outLength), 8u);
    EXPECT_EQ(run, 300u);
    EXPECT_EQ(outLength, 18u);
    EXPECT_EQ(hex({reinterpret_cast<char*>(out), 8}), "9D FF 9D FF 9D 81 9D 2B");
}

// Runs of lengths around the pair limits, of values the fast path knows and others.
std::string seededRuns(std::size_t size, std::uint32_t seed) {
    static constexpr unsigned char values[] = {0x00, 0xFF, 0x01, 0x30, 0x31, 0x50, 0x51, 0xFE, 0x9D, 0xC9, 0x62, 0x07};
    static constexpr std::uint64_t lengths[] = {1, 2, 7, 8, 9, 127, 128, 129, 255, 256, 16383, 16384, 16385, 20000};
    std::mt19937 random(seed);
    std::string pixels;
    while (pixels.size() < size) {
        // One run in three has a random length from 1 to 40, the others one from the list. The
        // plain remainder of mt19937 gives the same pixels for a seed with every standard library,
        // which the standard distributions do not promise.
        const std::uint64_t length = random() % 3 == 0 ? random() % 40 + 1 : lengths[random() % std::size(lengths)];
        pixels.append(length, static_cast<char>(values[random() % std::size(values)]));
    }
    // The last run usually goes past the size and is cut here, so the buffer can end in the middle
    // of a run.
    pixels.resize(size);
    return pixels;
}

TEST(RleEncoder, SeededBuffersMatchTheReferenceAndRoundTrip) {
    // Sizes that are not multiples of eight leave pixels over after steps of eight: 16385 and
    // 40001 leave one, 69999 leaves seven.
    const std::size_t sizes[] = {0, 1, 7, 8, 9, 127, 128, 129, 1000, 16384, 16385, 16392, 40000, 40001, 65536, 70000, 69999};
    std::uint32_t seed = 1;
    for (const std::size_t size : sizes) {
        const std::string pixels = seededRuns(size, seed++);
        const std::string stream = encode(pixels);
        EXPECT_EQ(stream, referenceRleEncode(pixels)) << "size " << size;
        EXPECT_EQ(decodeWith(RLE_0, stream, size), pixels) << "size " << size;
        // Starts at 1 so that the buffer of size 0 shows the length is written and not just left
        // alone.
        std::uint64_t length = 1;
        ASSERT_TRUE(getUncompresseDataLen(length, bytesOf(stream), stream.size()));
        EXPECT_EQ(length, size);
    }
}

TEST(RleDecoder, LengthBytesOddBytesAndTheTwoTables) {
    // size is the output asked for and describedPixels the sum of the runs, and the two can
    // differ. In the odd byte row the pair 61 01 describes two pixels of four, and the other two
    // come out as 0xFF.
    const struct {
        const char* name;
        RleStreamBuilder stream;
        std::uint64_t size;
        std::string rle0, rle1;
        std::uint64_t describedPixels;
    } rows[] = {
        {"length byte 0x7F is 128 pixels", RleStreamBuilder().pair(0x61, 0x7F).pair(0x65, 0x00), 129,
         std::string(128, '\x00') + "\xFE", std::string(128, '\x00') + "\xFE", 129},
        {"odd last byte ignored", RleStreamBuilder().pair(0x61, 0x01).oddByte(0x61), 4, std::string("\x00\x00\xFF\xFF", 4),
         std::string("\x00\x00\xFF\xFF", 4), 2},
        {"code 0x63", RleStreamBuilder().pair(0x63, 0x00), 1, "\x30", "\x9D", 1},
        {"code 0x9D", RleStreamBuilder().pair(0x9D, 0x00), 1, "\x9D", "\xFF", 1},
        {"old grey codes", RleStreamBuilder().pair(0x64, 0).pair(0x67, 0).pair(0x68, 0).pair(0x66, 0), 4,
         "\x50\x31\x51\x01", "\xC9\x9E\xCA\x01", 4},
        {"empty stream", RleStreamBuilder(), 5, std::string(5, '\xFF'), std::string(5, '\xFF'), 0},
        {"transparent run between inks", RleStreamBuilder().pair(0x61, 0).pair(0x62, 2).pair(0x61, 0), 5,
         std::string("\x00\xFF\xFF\xFF\x00", 5), std::string("\x00\xFF\xFF\xFF\x00", 5), 5},
        {"long transparent run, ink, transparent tail", RleStreamBuilder().pair(0x62, 9).pair(0x61, 0), 20,
         std::string(10, '\xFF') + '\x00' + std::string(9, '\xFF'),
         std::string(10, '\xFF') + '\x00' + std::string(9, '\xFF'), 11},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(decodeWith(RLE_0, row.stream.bytes(), row.size), row.rle0) << row.name;
        EXPECT_EQ(decodeWith(RLE_1, row.stream.bytes(), row.size), row.rle1) << row.name;
        // Filled with 0x11, which occurs in no expected row, so a byte the decoder leaves out is
        // seen. The decoder into a caller's buffer is held to the RLE_1 results.
        std::string into(row.size, '\x11');
        auto* buffer = reinterpret_cast<unsigned char*>(into.data());
        EXPECT_TRUE(uncompresseDataByRLEInto(&buffer, row.size, row.stream.data(), row.stream.size())) << row.name;
        EXPECT_EQ(into, row.rle1) << row.name;
        // 99 is the count of no row, so the empty stream too has to set its 0.
        std::uint64_t described = 99;
        EXPECT_TRUE(getUncompresseDataLen(described, row.stream.data(), row.stream.size()));
        EXPECT_EQ(described, row.describedPixels) << row.name;
    }
}

TEST(RleDecoder, RunsPastTheOutputStopAtItsEnd) {
    // 300 pixels of ink into 200 bytes: the allocating and the caller-buffer decoders alike.
    const RleStreamBuilder stream = RleStreamBuilder().pair(0x65, 0x00).run(0x00, 299);
    {
        LogCapture log;
        HeapBuffer pixels;
        // The call fails and still hands out the 200 bytes it filled, so the buffer has to be
        // freed after a failure as well.
        EXPECT_FALSE(uncompresseDataByRLE(&pixels.data, 200, stream.data(), stream.size()));
        pixels.length = 200;
        EXPECT_EQ(pixels.text(), "\xFE" + std::string(199, '\x00'));
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(AllOf(HasSubstr("300"), HasSubstr("200"))));
    }
    std::vector<unsigned char> small(10);
    unsigned char* buffer = small.data();
    EXPECT_FALSE(uncompresseDataByRLEInto(&buffer, small.size(), stream.data(), stream.size()));
    EXPECT_EQ(small[0], 0xFE);
    EXPECT_EQ(small[9], 0x00);
    // Short runs of ink, 50,000 pixels of them, into a page of 40,000 bytes allocated to its
    // size, so a store past its end would be caught.
    RleStreamBuilder shortRuns;
    // Each pair is five pixels, so 8000 pairs fill the page exactly and the remaining 2000 have no
    // room at all.
    for (int pair = 0; pair < 10000; ++pair) shortRuns.pair(0x61, 0x04);
    std::vector<unsigned char> page(40000, 0x11);
    buffer = page.data();
    EXPECT_FALSE(uncompresseDataByRLEInto(&buffer, page.size(), shortRuns.data(), shortRuns.size()));
    EXPECT_EQ(std::count(page.begin(), page.end(), 0x00), 40000);
}

TEST(RleDecoder, MissingStreamOrBufferLeavesTheOutput) {
    LogCapture log;
    unsigned char held[4] = {1, 2, 3, 4};
    // held lies on the stack, so a decoder that released the buffer it was given before looking at
    // the stream would break here. The pointer and the first byte must both come back as they
    // were.
    unsigned char* pixels = held;
    std::uint64_t length = 7;
    EXPECT_FALSE(getUncompresseDataLen(length, nullptr, 2));
    EXPECT_EQ(length, 7u);
    EXPECT_FALSE(uncompresseDataByRLE(&pixels, 4, nullptr, 2));
    EXPECT_FALSE(uncompresseDataByRLE_1_to_14(&pixels, 4, nullptr, 2));
    EXPECT_FALSE(uncompresseDataByRLEInto(&pixels, 4, nullptr, 2));
    EXPECT_EQ(pixels, held);
    EXPECT_EQ(held[0], 1);
    unsigned char* none = nullptr;
    const unsigned char stream[] = {0x61, 0x00};
    EXPECT_FALSE(uncompresseDataByRLEInto(&none, 4, stream, 2));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("src_data_value nullptr"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("dst_data_value malloc fail"));
}

TEST(RleVersion, FilesBeforeTheCodeTableVersionUseTheOldTable) {
    // The table changes exactly at 20230015, so the versions on both sides of the border are
    // tried. Text behind the version does not alter the answer.
    EXPECT_EQ(rleVersionOfFile("IW_FILE_VER_20230014"), RLE_1);
    EXPECT_EQ(rleVersionOfFile("IW_FILE_VER_20230015"), RLE_0);
    EXPECT_EQ(rleVersionOfFile("IW_FILE_VER_20260016"), RLE_0);
    EXPECT_EQ(rleVersionOfFile("IW_FILE_VER_20230015 and more"), RLE_0);
}

TEST(LegacyLayer, ZlibPackedLayers) {
    const std::string pixels = std::string(500, '\x00') + std::string(500, '\x9D');
    std::vector<unsigned char> packed(compressBound(pixels.size()));
    // Goes in as the room available and comes out as the bytes used, so the calls below pass
    // packedLength and not packed.size(). compressBound makes the room large enough for any
    // content.
    uLongf packedLength = packed.size();
    ASSERT_EQ(compress(packed.data(), &packedLength, bytesOf(pixels), pixels.size()), Z_OK);

    std::vector<unsigned char> layer(1200, 0x11);
    EXPECT_EQ(uncompressLayerData(layer.data(), layer.size(), packed.data(), packedLength), 0);
    EXPECT_EQ(std::string(layer.begin(), layer.begin() + 1000), pixels);
    // The stream gives 1000 pixels for a layer of 1200, and the rest is white instead of the 0x11
    // put there before.
    EXPECT_EQ(layer[1100], 0xFF);

    EXPECT_EQ(uncompressLayerData(layer.data(), layer.size(), nullptr, 0), 8);
    // The first call left 0x00 here, so 0xFF shows that the layer is made white even when there is
    // nothing to unpack and the call returns 8.
    EXPECT_EQ(layer[0], 0xFF);

    LogCapture log;
    const unsigned char garbage[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(uncompressLayerData(layer.data(), layer.size(), garbage, sizeof garbage), 9);
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(" uncompress error ret is : " + std::to_string(Z_DATA_ERROR)));
}

}  // namespace
}  // namespace notecore
