// Reading module blocks and data blocks back from files made by the fixture builder.

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "log_capture/log_capture.h"
#include "note_fixture/note_file_builder.h"
#include "note_fixture/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::NoteFileBuilder;
using iw::test::TempFolder;
using testing::Contains;
using testing::ElementsAreArray;

// Feeds crafted files to the module block and data block readers and checks both what comes back
// and what a refusal leaves behind. Tests that need a file build it in a temporary folder before
// they start the log capture, so the captured messages belong to the read. The parameterised
// module tests hand over a stream and a list that already holds an item: success replaces the
// list, while failure keeps it and empties the stream handle. The data readers get a path and an
// offset instead, and a refused call must leave their output untouched.
struct ParseRow {
    const char* name;
    std::string payload;
    std::optional<ItemList> items;  // none: the block fails with "module format error"
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is printed by its
// name rather than as raw bytes.
void PrintTo(const ParseRow& row, std::ostream* out) { *out << row.name; }

class ModuleParsing : public testing::TestWithParam<ParseRow> {};

TEST_P(ModuleParsing, ReadsTheItemsOfABuilderBlock) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t block = file.rawBlock(GetParam().payload);
    file.writeFile(folder.file("f.note"));
    LogCapture log;

    IwStream stream = iwfopen(folder.file("f.note").c_str(), "rb");
    ItemList items{{"former", "content"}};
    const bool read = readModuleItemFromFile(stream, items, block);

    if (GetParam().items) {
        ASSERT_TRUE(read);
        EXPECT_EQ(items, *GetParam().items);
        // The block is the last thing in the file, so the position right behind it equals the file
        // size.
        EXPECT_EQ(std::ftell(stream.get()), file.size()) << "stream left after the block";
    } else {
        EXPECT_FALSE(read);
        EXPECT_FALSE(stream);
        EXPECT_EQ(items, (ItemList{{"former", "content"}}));
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("module format error"));
    }
}

// The expected items follow from cutting the payload at each '>', dropping the first byte of each
// non-empty piece and splitting the rest at its first colon. "<A:1>x<B:2>" gives the pieces "<A:1"
// and "x<B:2"; the second loses its x and not the opener, so its key is "<B". An empty piece
// yields nothing, while "<" yields one item with empty key and value.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModuleParsing,
    testing::Values(ParseRow{"ColonsStayInTheValue", "<A:1><B:x:y><C:>", ItemList{{"A", "1"}, {"B", "x:y"}, {"C", ""}}},
                    ParseRow{"PieceWithoutColonIsKeyAndValue", "<AB>", ItemList{{"AB", "AB"}}},
                    ParseRow{"EmptyBracketsAreOneEmptyItem", "<>", ItemList{{"", ""}}},
                    ParseRow{"AdjacentClosersGiveNoPiece", "<A:1>><B:2>", ItemList{{"A", "1"}, {"B", "2"}}},
                    ParseRow{"ByteAfterCloserIsDropped", "<A:1>x<B:2>", ItemList{{"A", "1"}, {"<B", "2"}}},
                    ParseRow{"NoLeadingOpener", "A:1>", std::nullopt},
                    ParseRow{"NoTrailingCloser", "<A:1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A row both fills the file and picks the offset to read, so it can ask for a place other than
// that of the length word. The message must equal a whole log message, not a part of one.
struct BoundsRow {
    const char* name;
    std::function<std::int64_t(NoteFileBuilder&)> build;  // returns the offset to read
    std::string message;
};

void PrintTo(const BoundsRow& row, std::ostream* out) { *out << row.name; }

class ModuleBounds : public testing::TestWithParam<BoundsRow> {};

// A length word at 24 followed by `payload` bytes, the file ending there.
std::int64_t lengthThenBytes(NoteFileBuilder& file, std::int32_t length, std::size_t payload) {
    // The header takes 24 bytes and the length word four, so the payload starts at 28, and 8
    // payload bytes end the file at 36. Writing at file.size() appends. The stated length may
    // disagree with the payload, which is what the rows vary.
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t offset = file.lengthWord(length);
    file.patchBytes(file.size(), std::string(payload, '<'));
    return offset;
}

TEST_P(ModuleBounds, FailsClosesAndKeepsTheItems) {
    TempFolder folder;
    NoteFileBuilder file;
    const std::int64_t offset = GetParam().build(file);
    file.writeFile(folder.file("f.note"));
    LogCapture log;

    IwStream stream = iwfopen(folder.file("f.note").c_str(), "rb");
    ItemList items{{"former", "content"}};
    EXPECT_FALSE(readModuleItemFromFile(stream, items, offset));
    EXPECT_FALSE(stream);
    EXPECT_EQ(items, (ItemList{{"former", "content"}}));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(GetParam().message));
}

// A length of 12 against 8 payload bytes would just fit if it were counted from the length word
// (24 + 12 = 36), so this row catches a bound that forgets those four bytes. An offset three bytes
// before the end (30 - 3 = 27) leaves no room for the length word itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModuleBounds,
    testing::Values(
        BoundsRow{"LengthZero", [](auto& f) { return lengthThenBytes(f, 0, 8); }, "nRead is error cause it's negative:0"},
        BoundsRow{"NegativeLength", [](auto& f) { return lengthThenBytes(f, -1, 8); },
                  "nRead is error cause it's negative:-1"},
        BoundsRow{"LengthPastTheEnd", [](auto& f) { return lengthThenBytes(f, 1000, 8); },
                  "nRead is error cause it's negative:1000"},
        BoundsRow{"OverlapsTheEndBy1", [](auto& f) { return lengthThenBytes(f, 9, 8); },
                  "nRead is error cause it's negative:9"},
        BoundsRow{"OverlapsTheEndBy2", [](auto& f) { return lengthThenBytes(f, 10, 8); },
                  "nRead is error cause it's negative:10"},
        BoundsRow{"OverlapsTheEndBy3", [](auto& f) { return lengthThenBytes(f, 11, 8); },
                  "nRead is error cause it's negative:11"},
        BoundsRow{"OverlapsTheEndBy4", [](auto& f) { return lengthThenBytes(f, 12, 8); },
                  "nRead is error cause it's negative:12"},
        BoundsRow{"NegativeOffset", [](auto& f) { lengthThenBytes(f, 2, 2); return -1; },
                  "nSite is error cause it's negative"},
        BoundsRow{"OffsetThreeBytesBeforeTheEnd", [](auto& f) { lengthThenBytes(f, 2, 2); return f.size() - 3; },
                  "nSite is error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleReading, EmptyHandleFails) {
    LogCapture log;
    // A default-constructed handle has no stream behind it; the reader has to report that and
    // return false before it seeks.
    IwStream none;
    ItemList items;
    EXPECT_FALSE(readModuleItemFromFile(none, items, 24));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("ERROR para fp is null"));
}

struct LengthRow {
    const char* name;
    std::int32_t length;  // INT32_MIN: one byte past the end of the file
};

void PrintTo(const LengthRow& row, std::ostream* out) { *out << row.name; }

class StoredLength : public testing::TestWithParam<LengthRow> {};

TEST_P(StoredLength, IsRefusedByBothDataReaders) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t offset = file.lengthWord(0);
    // The length word is laid down first, the ten payload bytes are appended, and the wanted value
    // is patched in last, so the stored length can be any number. INT32_MIN turns into 11, one
    // more than the payload.
    file.patchBytes(file.size(), std::string(10, 'd'));
    const std::int32_t length = GetParam().length == INT32_MIN ? 11 : GetParam().length;
    file.patchInt32(offset, length);
    file.writeFile(folder.file("f.note"));
    LogCapture log;

    // 77 marks the output: a refused read must not write to it.
    std::uint64_t stored = 77;
    EXPECT_FALSE(readLenFromFile(folder.file("f.note").c_str(), offset, stored));
    EXPECT_EQ(stored, 77u);
    std::vector<char> buffer(16);
    // Sixteen bytes can hold a length of 11, so capacity is not the cause in that row. 0x7FFFFFFF
    // exceeds the buffer as well, yet the message is still the one about the length, so the length
    // is compared with the file before the capacity is looked at.
    EXPECT_FALSE(readDataFromFile(folder.file("f.note").c_str(), offset, buffer.data(), buffer.size()));
    const std::string message = "nRead is error cause it's negative:" + std::to_string(length);
    // Equality of the whole list means one message from each reader and no further one.
    EXPECT_EQ(log.messages(google::GLOG_ERROR), (std::vector<std::string>{message, message}));
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredLength,
                         testing::Values(LengthRow{"Zero", 0}, LengthRow{"MinusOne", -1},
                                         LengthRow{"Largest", 0x7FFFFFFF}, LengthRow{"OnePastTheEnd", INT32_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataReading, BufferMustHoldTheStoredLength) {
    TempFolder folder;
    NoteFileBuilder file;
    file.header("note", "IW_FILE_VER_20260016");
    const std::int32_t offset = file.dataBlock("0123456789");
    file.writeFile(folder.file("f.note"));
    LogCapture log;

    // The buffer really has ten bytes although the first call states nine, so a partial copy would
    // show up as changed zeros without running past the vector.
    std::vector<char> buffer(10, '\0');
    EXPECT_FALSE(readDataFromFile(folder.file("f.note").c_str(), offset, buffer.data(), 9));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("dataContent capacity is less than nRead:10"));
    EXPECT_EQ(std::string(buffer.data(), 10), std::string(10, '\0'));

    ASSERT_TRUE(readDataFromFile(folder.file("f.note").c_str(), offset, buffer.data(), 10));
    EXPECT_EQ(std::string(buffer.data(), 10), "0123456789");
}

TEST(DataReading, MissingFileAndBufferFail) {
    TempFolder folder;
    LogCapture log;
    std::uint64_t length = 0;
    char byte = 0;
    EXPECT_FALSE(readLenFromFile(folder.file("missing.note").c_str(), 24, length));
    // File and buffer are both missing here, and the message is about the buffer, so that test
    // comes before the open.
    EXPECT_FALSE(readDataFromFile(folder.file("missing.note").c_str(), 24, nullptr, 1));
    EXPECT_FALSE(readDataFromFile(folder.file("missing.note").c_str(), 24, &byte, 1));
    EXPECT_EQ(getFileSize(folder.file("missing.note").c_str()), -1);
    EXPECT_THAT(log.messages(google::GLOG_ERROR),
                ElementsAreArray({"file unuseful", "dataContent is nullptr", "file unuseful",
                                  "open file failed-----errno:2,errmsg:No such file or directory"}));
}

}  // namespace
}  // namespace notecore
