// Seeded damage of stroke records and TOTALPATH blocks: bit flips, count and length words set to
// hostile values, and truncations. Every reader must end in 0, -1 or a clean failure, within the
// record, and without any single allocation above the limit.

#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "allocation_limit.h"
#include "note_fixture/note_file_builder.h"
#include "stroke_samples.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <functional>

#include <random>

namespace notecore {
namespace {

using iw::test::packedTotalPath;
using iw::test::plainTotalPath;
using test::StrokeLayout;
using test::StrokeRecord;

using Reader = std::int32_t (*)(const unsigned char*, std::int32_t, TrailContainer&);

// One undamaged input together with the reader for its layout, so the test can treat records and
// blocks alike.
struct Sample {
    const char* name;
    std::string bytes;
    std::vector<std::int32_t> wordOffsets;  // where count and length words start
    std::function<void(const std::string&)> read;
};

// Offsets are worked out on the intact record. A word is listed only if all four of its bytes lie
// inside the record, because the damage step overwrites exactly four bytes there.
std::vector<std::int32_t> countWordsOf(const StrokeRecord& record) {
    std::vector<std::int32_t> offsets;
    for (const int item : {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 18, 22, 23, 24, 26}) {
        if (record.itemOffset(item) + 4 <= record.size()) offsets.push_back(record.itemOffset(item));
    }
    // Item 12 has a second word directly after its first, so eight bytes must fit.
    if (record.itemOffset(12) + 8 <= record.size()) offsets.push_back(record.itemOffset(12) + 4);  // first contour
    return offsets;
}

void readRecord(Reader reader, const std::string& bytes) {
    TrailContainer trail;
    const std::int32_t result = reader(test::bytesOf(bytes), test::lengthOf(bytes), trail);
    ASSERT_TRUE(result == 0 || result == -1) << result;
    if (result == 0) {
        // What was read can be written again.
        std::vector<unsigned char> record(static_cast<std::uint32_t>(trail.dataSize()));
        trail2Data(trail, record.data());
    }
}

void readBlock(Reader reader, const std::string& bytes) {
    TrailList strokes;
    if (decodeTotalPathBlock(test::bytesOf(bytes), bytes.size(), strokes, reader)) {
        encodeTotalPathBlock(strokes);  // what was read can be written again
    } else {
        ASSERT_TRUE(strokes.empty()) << "a failed decode gives no strokes";
    }
}

// Gives nine samples: six record layouts and three blocks. The readers are captured by value
// because the layout table is gone when the samples are used.
std::vector<Sample> samples() {
    const test::StrokeFields full = test::fullStrokeFields();
    std::vector<Sample> all;
    const struct {
        const char* name;
        StrokeLayout layout;
        Reader reader;
    } layouts[] = {
        {"current", StrokeLayout::Current, data2Trail},       {"0001", StrokeLayout::Layout0001, data2Trail_0001},
        {"0002", StrokeLayout::Layout0002, data2Trail_0002},  {"016", StrokeLayout::Layout016, data2Trail_016},
        {"007", StrokeLayout::Layout007, data2Trail_007},     {"010", StrokeLayout::Layout010, data2Trail_010},
    };
    for (const auto& [name, layout, reader] : layouts) {
        const StrokeRecord record(full, layout);
        all.push_back({name, record.bytes(), countWordsOf(record), [reader](const std::string& b) { readRecord(reader, b); }});
    }
    const StrokeRecord record(full);
    std::vector<std::string> records{record.bytes(), StrokeRecord(test::StrokeFields{}).bytes(), record.bytes()};
    // The block starts with one word at 0, and each record follows its own length word. The first
    // length is therefore at 4 and the first record at 8; with a record of L bytes, the next
    // length is at 8 + L.
    std::vector<std::int32_t> plainWords{0};
    std::int32_t at = 4;
    for (const std::string& entry : records) {
        plainWords.push_back(at);
        for (const std::int32_t word : countWordsOf(record)) {
            // The offsets describe the full record only, so the record with empty fields, which
            // has another size, adds just its length word.
            if (entry.size() == record.bytes().size()) plainWords.push_back(at + 4 + word);
        }
        at += 4 + static_cast<std::int32_t>(entry.size());
    }
    const auto block = [](const std::string& b) { readBlock(data2Trail, b); };
    all.push_back({"plain block", plainTotalPath(records), plainWords, block});
    all.push_back({"packed block", packedTotalPath(records), {0, 4, 8, 12}, block});
    all.push_back({"packed 0002 block", packedTotalPath({StrokeRecord(full, StrokeLayout::Layout0002).bytes()}),
                   {4, 8, 12}, [](const std::string& b) { readBlock(data2Trail_0002, b); }});
    return all;
}

// Picks one of three kinds of damage with equal chance. The sample itself stays intact, so damage
// does not add up over the rounds.
std::string mutated(const Sample& sample, std::mt19937& random) {
    std::string bytes = sample.bytes;
    const auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    switch (pick(3)) {
    case 0:
        // Flips one to four bits; the same bit can be hit twice, which restores it.
        for (std::size_t flips = 1 + pick(4); flips > 0; --flips) bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
        break;
    case 1: {
        const auto offset = static_cast<std::size_t>(sample.wordOffsets[pick(sample.wordOffsets.size())]);
        // The bytes left after the word. One more than this is the smallest count that no longer
        // fits: in 100 bytes with the word at 20, 76 remain and 77 is claimed.
        const auto remaining = static_cast<std::int32_t>(bytes.size() - offset - 4);
        const std::int32_t words[] = {-1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), remaining + 1};
        bytes.replace(offset, 4, iw::test::int32Bytes(words[pick(4)]));
        break;
    }
    // The new length is between 0 and one less than the full size, so this case always cuts
    // something and can leave nothing.
    default: bytes.resize(pick(bytes.size()));
    }
    return bytes;
}

TEST(RecordCorruption, SeededDamageEndsCleanly) {
    constexpr int kMutationsPerSample = 2500;
    // Proves that the replaced operator new is linked in. The refusal is recorded like any other,
    // hence the reset that follows.
    EXPECT_THROW(std::vector<char>(test::kAllocationLimit + 1), std::bad_alloc) << "the limit is in force";
    test::resetRefusedAllocations();
    FLAGS_minloglevel = google::GLOG_FATAL;  // thousands of expected error lines
    // A fixed seed repeats the same damage on every run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(5104);
    int mutations = 0;
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        sample.read(sample.bytes);
        for (int round = 0; round < kMutationsPerSample; ++round, ++mutations) {
            test::resetRefusedAllocations();
            const std::string damaged = mutated(sample, random);
            sample.read(damaged);
            // Assertions in the read helpers leave only the helper, so the loop stops here while
            // the round number still names the failing input.
            ASSERT_FALSE(HasFatalFailure()) << "round " << round;
            // A reader may turn a refused allocation into an ordinary failure, so the record of
            // refusals is checked as well as the result.
            ASSERT_EQ(test::largestRefusedAllocation(), 0u) << "round " << round;
        }
    }
    FLAGS_minloglevel = google::GLOG_INFO;
    // Nine samples with 2500 rounds each make 22500, so losing two of them would fall below this
    // bound.
    EXPECT_GE(mutations, 20000);
}

}  // namespace
}  // namespace notecore
