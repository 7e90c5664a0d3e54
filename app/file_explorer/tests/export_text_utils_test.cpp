// The page-range parser of the export dialogs and the shortened names of export messages.

#include "file_explorer/pages/export/export_errors.h"
#include "file_explorer/pages/export/export_text_utils.h"

#include <gtest/gtest.h>

#include <optional>

namespace iw::file_explorer {
namespace {

// Checks that page-range text becomes a list of pages in the order typed, and that a long file
// name is cut in the middle. A row pairs the text and an optional page count with the expected
// outcome. Without a count, no upper bound is tested; with 10 pages, both 0 and 11 are refused.
struct RangeCase {
    const char16_t* text;
    std::optional<int> pageCount;
    std::optional<QList<int>> pages;  // none: a format error
};

TEST(ExportStringToList, ReadsRangesAndRefusesWhatIsNoNumberOrOutOfTheDocument) {
    const RangeCase cases[] = {
        {u"1,3,5-8", std::nullopt, QList<int>{1, 3, 5, 6, 7, 8}},
        {u"8-5", std::nullopt, QList<int>{}},
        {u"2\uFF0C4", std::nullopt, QList<int>{2, 4}},
        {u"1-2-3", std::nullopt, QList<int>{}},
        {u" 5 - 7 ", std::nullopt, QList<int>{5, 6, 7}},
        {u"3,1,3", std::nullopt, QList<int>{3, 1, 3}},
        {u"1,,2", std::nullopt, std::nullopt},
        {u"a", std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"2-4,9", 10, QList<int>{2, 3, 4, 9}},
        {u"1-2000000000", 10, std::nullopt},
        {u"0", 10, std::nullopt},
        {u"11", 10, std::nullopt},
    };
    for (const RangeCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // Tests whether a list is expected, not whether it has pages: 8-5 expects a normal, empty
        // result, while a row with nullopt expects the exception.
        if (c.pages) {
            EXPECT_EQ(exportStringToList(text, c.pageCount), *c.pages);
        } else {
            EXPECT_THROW(exportStringToList(text, c.pageCount), PageRangeFormatError);
        }
    }
}

TEST(EllipsizeFileName, KeepsBothEndsOfALongName) {
    // 23 + 14 + 23 makes 60 characters, and the shortened name has 23 + 3 + 23 = 49. A name of 50
    // comes back unchanged.
    const QString head = QString(23, u'a');
    const QString tail = QString(23, u'z');
    const QString sixty = head + QString(14, u'm') + tail;
    EXPECT_EQ(ellipsizeFileName(sixty), head + QStringLiteral("...") + tail);
    const QString fifty(50, u'x');
    EXPECT_EQ(ellipsizeFileName(fifty), fifty);
}

}  // namespace
}  // namespace iw::file_explorer
