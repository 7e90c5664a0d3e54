// The link-export record: its defaults, copies that own their texts, and moves that leave the
// source's numbers and empty texts, also while a vector grows.

#include "IwProcess/IwDataProcess/iw_link_export_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace notecore {
namespace {

// The numbers are nearly all different, so a copy or move that mixes up two fields fails the
// comparison; height and type share 4. The anti, bold and italic flags are not set here and keep
// their defaults.
IwLinkExportInfo filledRecord() {
    IwLinkExportInfo record;
    record.x = 1;
    record.y = 2;
    record.width = 3;
    record.height = 4;
    record.page = 5;
    record.ordinal = 6;
    record.pagePosition = 7;
    record.linkNumber = 8;
    record.style = 9;
    record.inOut = 10;
    record.type = 4;
    record.linkTimestamp = "20260101";
    record.filePath = "/notes/a long path that does not fit a short string.note";
    record.fileId = "F-1";
    record.pageId = "P-1";
    record.destPageNum = 11;
    record.fontSize = 12.5F;
    record.fontPath = "/fonts/a.ttf";
    record.fullText = "full text";
    record.showText = "shown";
    return record;
}

// The last three expected values, 1, 1 and 0, are the record's defaults for anti, bold and italic,
// since filledRecord leaves them alone.
void expectNumbersOfFilled(const IwLinkExportInfo& record) {
    EXPECT_EQ(std::make_tuple(record.x, record.y, record.width, record.height, record.page, record.ordinal,
                              record.pagePosition, record.linkNumber, record.style, record.inOut, record.type,
                              record.destPageNum, record.fontSize, record.anti, record.bold, record.italic),
              std::make_tuple(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 11, 12.5F, 1, 1, 0));
}

TEST(LinkExportInfo, FreshRecordHasTheDefaults) {
    const IwLinkExportInfo record;
    // Two kinds of default stand out among the zeros: style starts at 1000, and anti and bold
    // start at 1.
    EXPECT_EQ(std::make_tuple(record.x, record.y, record.width, record.height, record.page, record.ordinal,
                              record.pagePosition, record.linkNumber, record.style, record.inOut, record.type,
                              record.destPageNum, record.fontSize, record.anti, record.bold, record.italic),
              std::make_tuple(0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0.0F, 1, 1, 0));
    for (const std::string* text : {&record.linkTimestamp, &record.filePath, &record.fileId, &record.pageId,
                                    &record.fontPath, &record.fullText, &record.showText}) {
        // An unset text is the word "none", not an empty string. Empty texts mark a moved-from
        // record instead, as the move test below checks.
        EXPECT_EQ(*text, "none");
    }
}

TEST(LinkExportInfo, CopyOutlivesItsSource) {
    auto source = std::make_unique<IwLinkExportInfo>(filledRecord());
    const IwLinkExportInfo copy(*source);
    // Changing the source before freeing it exposes a shared buffer: the copy would then begin
    // with 'X', even if the freed memory still held its old bytes.
    source->filePath[0] = 'X';
    source.reset();
    expectNumbersOfFilled(copy);
    EXPECT_EQ(copy.filePath, "/notes/a long path that does not fit a short string.note");
    EXPECT_EQ(copy.showText, "shown");
}

TEST(LinkExportInfo, MovedFromRecordKeepsNumbersWithEmptyTexts) {
    IwLinkExportInfo source = filledRecord();
    const IwLinkExportInfo moved(std::move(source));
    expectNumbersOfFilled(moved);
    EXPECT_EQ(moved.fileId, "F-1");
    // Reading the source after the move is intended here. The record promises that its numbers
    // stay as they were, so the same check must pass on both records.
    expectNumbersOfFilled(source);
    for (const std::string* text : {&source.linkTimestamp, &source.filePath, &source.fileId, &source.pageId,
                                    &source.fontPath, &source.fullText, &source.showText}) {
        // The standard leaves a moved-from std::string valid but unspecified, so emptiness is a
        // promise of the record itself and is checked for all seven texts.
        EXPECT_TRUE(text->empty());
    }
}

TEST(LinkExportInfo, ListKeepsRecordsWhileItGrows) {
    LinkExportList list;
    for (int ordinal = 1; ordinal <= 40; ++ordinal) {
        IwLinkExportInfo record = filledRecord();
        record.ordinal = ordinal;
        // Nothing is reserved, so the vector reallocates several times on the way to 40 records
        // and has to carry the earlier ones into new storage, long path included.
        list.push_back(record);
    }
    ASSERT_EQ(list.size(), 40U);
    for (int ordinal = 1; ordinal <= 40; ++ordinal) {
        // Ordinals start at 1 and indexes at 0, so ordinal 40 is expected at index 39.
        EXPECT_EQ(list[static_cast<std::size_t>(ordinal - 1)].ordinal, ordinal);
        EXPECT_EQ(list[static_cast<std::size_t>(ordinal - 1)].filePath,
                  "/notes/a long path that does not fit a short string.note");
    }
}

}  // namespace
}  // namespace notecore
