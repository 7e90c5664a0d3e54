// Footer keys of keywords, titles and links formed from the old key's page digits and a
// rectangle.

#include "IwProcess/IwFileProcess/iwdatafile/footer_keys.h"

#include <gtest/gtest.h>

namespace notecore {
namespace {

TEST(FooterKeys, PageDigitsAndRectangleFieldsInTheOrderGiven) {
    struct Row {
        const char* prefix;
        const char* sourceKey;
        const char* rect;
        std::initializer_list<RectField> fields;
        NegativeNumber negative;
        const char* expected;
    };
    const Row rows[] = {
        {"TITLE_", "TITLE_000300450120", "120,45,300,60", {kRectY, kRectX, kRectHeight, kRectWidth},
         NegativeNumber::ClampToZero, "TITLE_00030045012000600300"},
        {"TITLE_", "TITLE_0003", "12,345,100,40", {kRectY, kRectX}, NegativeNumber::Keep, "TITLE_000303450012"},
        {"LINKO_", "LINKO_0012xxxx", "-5,20,30,40", {kRectY, kRectX, kRectHeight, kRectWidth},
         NegativeNumber::ClampToZero, "LINKO_00120020000000400030"},
        {"LINKO_", "LINKO_0001", "-7,12345,1,1", {kRectX, kRectY}, NegativeNumber::ClampToZero, "LINKO_0001000012345"},
        {"TITLE_", "TITLE_0001", "-7,2,3,4", {kRectX}, NegativeNumber::Keep, "TITLE_000100-7"},
        {"KEYWORD_", "KEYWORD_-001", "1,2", {kRectY, kRectHeight}, NegativeNumber::Keep, "KEYWORD_00-100020000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(rectFooterKey(row.prefix, row.sourceKey, row.rect, row.fields, row.negative), row.expected) << row.rect;
}

}  // namespace
}  // namespace notecore
