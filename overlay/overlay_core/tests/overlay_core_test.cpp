// The snapshot's keys, hash and bytes, one source for Linux and for the mingw build under wine64.
#include "overlay_core/overlay_key.h"
#include "overlay_core/status_snapshot.h"
#include "overlay_core/stored_status_map.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace iw::overlay {
namespace {

using Bytes = std::vector<std::uint8_t>;
using OrderedEntries = std::vector<std::pair<std::u16string, OverlayStatusCode>>;

void append(Bytes& bytes, std::uint64_t number, int width) {
    for (int index = 0; index < width; ++index) bytes.push_back(static_cast<std::uint8_t>(number >> (8 * index)));
}

void appendUnits(Bytes& bytes, std::u16string_view units) {
    for (const char16_t unit : units) append(bytes, unit, 2);
}

TEST(OverlayKeyTest, NormalisationFoldsOnlyWhatTheKeyRuleSays) {
    struct Row {
        std::u16string path;
        std::u16string key;
    };
    const std::vector<Row> rows = {
        {u"C:\\Sync\\Docs\\A.PDF", u"c:\\sync\\docs\\a.pdf"},
        {u"D:/Notes/", u"d:\\notes"},
        {u"\\\\?\\D:\\Data\\", u"d:\\data"},
        {u"\\\\?\\UNC\\Srv\\Share\\X", u"\\\\srv\\share\\x"},
        {u"\\??\\C:\\A", u"c:\\a"},
        {u"C:\\", u"c:\\"},
        {u"C:\\\\\\", u"c:\\"},
        {u"C:/Sync/A.TXT", u"c:\\sync\\a.txt"},
        {u"c:\\sync\\a.txt\\", u"c:\\sync\\a.txt"},
        // A prefix is recognised only as written, once, and "UNC" only in capitals.
        {u"//?/C:/A", u"\\\\?\\c:\\a"},
        {u"\\\\?\\unc\\srv\\x", u"unc\\srv\\x"},
        {u"\\\\?\\\\\\?\\C:", u"\\\\?\\c:"},
        // No letter beyond ASCII is folded.
        {u"c:\\sync\\Ä.txt", u"c:\\sync\\Ä.txt"},
        {u"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NormalizeOverlayPath(row.path), row.key) << std::string(row.path.begin(), row.path.end());
    }
    EXPECT_NE(NormalizeOverlayPath(u"c:\\sync\\Ä.txt"), NormalizeOverlayPath(u"c:\\sync\\ä.txt"));
}

TEST(OverlayKeyTest, HashIsFnv1aOverCodeUnits) {
    EXPECT_EQ(HashOverlayKey(u""), 0xCBF29CE484222325ull);
    EXPECT_EQ(HashOverlayKey(u"abc"), 0xE71FA2190541574Bull);
    // One unit above 0xFF is one step, not two bytes.
    EXPECT_EQ(HashOverlayKey(u"\u0100"), (kKeyHashBasis ^ 0x100) * kKeyHashPrime);
}

// The snapshot of root c:\sync with a.txt synced, b syncing and c.pdf failed, spelt out.
Bytes goldenSnapshot(std::uint32_t mappingSize) {
    Bytes bytes = {'I', 'W', 'S', 'O'};
    for (const std::uint32_t number : {1u, 1u, 7u, 3u, 132u, mappingSize}) append(bytes, number, 4);
    appendUnits(bytes, u"c:\\sync");
    const struct {
        std::uint64_t hash;
        std::uint32_t offset;
        std::uint16_t length;
        std::uint8_t status;
    } entries[] = {{0xB11E291DE5E6D58Eull, 0, 13, 1}, {0xC32E8BBB8AEB7171ull, 13, 9, 2}, {0xE7E60AF75C4735BEull, 22, 13, 3}};
    for (const auto& entry : entries) {
        append(bytes, entry.hash, 8);
        append(bytes, entry.offset, 4);
        append(bytes, entry.length, 2);
        append(bytes, entry.status, 1);
        append(bytes, 0, 1);
    }
    appendUnits(bytes, u"c:\\sync\\a.txtc:\\sync\\bc:\\sync\\c.pdf");
    bytes.resize(mappingSize, 0);
    return bytes;
}

const OrderedEntries kThreeEntries = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                                      {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                                      {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed}};

TEST(StatusSnapshotTest, AMapIsWrittenAsTheGoldenBytesWithZerosToTheEnd) {
    const Bytes payload = SerializeStatusMap(u"c:\\sync", kThreeEntries);
    EXPECT_EQ(payload.size(), 132u);
    const std::uint32_t size = ChooseMappingSize(0, payload.size() + kSnapshotHeaderBytes);
    ASSERT_EQ(size, 2'097'152u);
    Bytes view(size, 0xAA);  // an earlier, longer snapshot's bytes must not survive
    WriteStatusSnapshot(view.data(), size, 1, 7, 3, payload);
    EXPECT_EQ(view, goldenSnapshot(size));

    // An empty map keeps only the root.
    EXPECT_EQ(SerializeStatusMap(u"c:\\sync", OrderedEntries{}).size(), 14u);
}

// The writer's map keeps the snapshot's table and pool: after changes and removals its payload is
// the one serialised from its entries in its order, keys once each, with their hashes.
TEST(StatusSnapshotTest, TheWritersMapWritesThePayloadOfItsEntries) {
    StoredStatusMap map = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                           {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                           {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed},
                           {u"c:\\sync\\d", OverlayStatusCode::kSynced}};
    const auto payloadOf = [](StoredStatusMap& stored) {
        Bytes payload(stored.payloadBytes(u"c:\\sync"));
        stored.writePayload(payload.data(), u"c:\\sync");
        return payload;
    };
    const auto entriesOf = [](const StoredStatusMap& stored) {
        OrderedEntries entries;
        stored.forEach([&entries](std::u16string_view key, OverlayStatusCode code) { entries.emplace_back(key, code); });
        return entries;
    };
    OrderedEntries added = kThreeEntries;
    added.emplace_back(u"c:\\sync\\d", OverlayStatusCode::kSynced);
    EXPECT_EQ(entriesOf(map), added);  // in the order added
    EXPECT_EQ(payloadOf(map), SerializeStatusMap(u"c:\\sync", added));

    EXPECT_TRUE(map.erase(u"c:\\sync\\a.txt"));  // the last entry moves into its place
    EXPECT_FALSE(map.erase(u"c:\\sync\\a.txt"));
    EXPECT_TRUE(map.set(u"c:\\sync\\b", OverlayStatusCode::kFailed));
    EXPECT_TRUE(map.set(u"c:\\sync\\e", OverlayStatusCode::kSyncing));
    EXPECT_EQ(map.eraseIf([](std::u16string_view key, OverlayStatusCode) { return key.ends_with(u"c.pdf"); }), 1u);
    EXPECT_FALSE(map.set(std::u16string(kLongestKeyUnits + 1, u'x'), OverlayStatusCode::kSynced));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.find(u"c:\\sync\\b"), OverlayStatusCode::kFailed);
    EXPECT_EQ(map.find(u"c:\\sync\\a.txt"), std::nullopt);
    const OrderedEntries left = entriesOf(map);
    const Bytes payload = payloadOf(map);
    EXPECT_EQ(payload, SerializeStatusMap(u"c:\\sync", left));
    EXPECT_EQ(payload.size(), 14u + 3 * 16 + (9 + 9 + 9) * 2u);
}

TEST(StatusSnapshotTest, TheMappingGrowsInDoublingsUpToItsLargestSize) {
    struct Row {
        std::uint32_t current;
        std::size_t needed;
        std::uint32_t chosen;
    };
    constexpr std::uint32_t MiB = 1u << 20;
    const std::vector<Row> rows = {
        {0, 28, 2 * MiB},           {0, 2 * MiB + 1, 4 * MiB},  {4 * MiB, 100, 4 * MiB},
        {2 * MiB, 5 * MiB, 8 * MiB}, {8 * MiB, 9 * MiB, 16 * MiB}, {0, 16 * MiB, 16 * MiB},
        {0, 16 * MiB + 1, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(ChooseMappingSize(row.current, row.needed), row.chosen) << row.needed;
}

// The golden snapshot after one change, parsed back.
struct Parsed {
    bool ok = false;
    std::u16string root;
    StatusMap map;
};

Parsed parse(const Bytes& view) {
    Parsed parsed;
    const StatusSnapshot header = ReadSnapshotHeader(view.data());
    if (!IsSnapshotHeaderValid(header, view.size())) return parsed;
    parsed.ok = ParseStatusSnapshot(header, view.data(), parsed.root, parsed.map);
    return parsed;
}

TEST(StatusSnapshotTest, ParsingKeepsTheGoodEntriesAndRefusesKeysOutsideThePayload) {
    constexpr std::size_t kFirstEntry = 28 + 14;
    const Parsed whole = parse(goldenSnapshot(4096));
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.root, u"c:\\sync");
    EXPECT_EQ(whole.map, (StatusMap{{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                                    {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                                    {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed}}));

    Bytes wrongHash = goldenSnapshot(4096);
    wrongHash[kFirstEntry + 16] ^= 1;  // the second entry's keyHash
    const Parsed withoutB = parse(wrongHash);
    ASSERT_TRUE(withoutB.ok);
    EXPECT_EQ(withoutB.map.size(), 2u);
    EXPECT_FALSE(withoutB.map.contains(u"c:\\sync\\b"));

    Bytes outside = goldenSnapshot(4096);
    outside[kFirstEntry + 16 + 8] = 30;  // the second key now runs past the payload's end
    EXPECT_FALSE(parse(outside).ok);

    // Two entries of one key: the first is kept.
    const OrderedEntries twice = {{u"c:\\sync\\a", OverlayStatusCode::kFailed}, {u"c:\\sync\\a", OverlayStatusCode::kSynced}};
    const Bytes payload = SerializeStatusMap(u"c:\\sync", twice);
    Bytes view(4096);
    WriteStatusSnapshot(view.data(), 4096, 9, 7, 2, payload);
    const Parsed first = parse(view);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.map, (StatusMap{{u"c:\\sync\\a", OverlayStatusCode::kFailed}}));
}

TEST(StatusSnapshotTest, HeadersThatDoNotFitTheirRegionAreRefused) {
    struct Row {
        const char* scenario;
        std::size_t at;
        std::uint32_t number;
    };
    const std::vector<Row> rows = {
        {"wrong magic", 0, 0x4F535749u + 1},
        {"other version", 4, 2},
        {"mapping larger than the region", 24, 4097},
        {"mapping smaller than a header", 24, 27},
        {"payload past the mapping", 20, 4096 - 28 + 1},
        {"root past the payload", 12, 67},
        {"entry table past the payload", 16, 8},
    };
    for (const Row& row : rows) {
        Bytes view = goldenSnapshot(4096);
        for (int index = 0; index < 4; ++index) view[row.at + index] = static_cast<std::uint8_t>(row.number >> (8 * index));
        EXPECT_FALSE(parse(view).ok) << row.scenario;
    }
    EXPECT_STREQ(OverlayStatusName(2), "syncing");
    EXPECT_STREQ(OverlayStatusName(7), "unsynced");
}

}  // namespace
}  // namespace iw::overlay
