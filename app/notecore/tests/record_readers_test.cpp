// The readers of the library's records over records made with malloc, as the library makes
// them: what they copy, and that they free exactly the library's memory (LSan and ASan check
// the rest).

#include "note_ffi/bean/record_readers.h"

#include "test_support/log_tail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace iw {
namespace {

using testing::ElementsAre;

// Builds records the way the library hands them over, passes them to the readers and checks the
// copied values. The texts and arrays made by these helpers come from malloc because the take
// functions free them with the record; a test must not free them again or use the record
// afterwards. Records whose memory the reader has to leave alone are built on the stack or around
// a bad pointer instead, so a wrong free or read shows up at once.
char* mallocText(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Copies the items as they are, so the pointers inside them move to the array and are freed along
// with it. This suits plain structs without destructors only.
template <typename Item>
Item* mallocItems(std::initializer_list<Item> items) {
    auto* array = static_cast<Item*>(std::malloc(sizeof(Item) * items.size()));
    std::copy(items.begin(), items.end(), array);
    return array;
}

ExternalLink externalLink(const char* url, std::int32_t type) {
    // Zeroes the fields not set below, so any pointer among them is null. The two texts are
    // allocated anew for each link, because links sharing one would have it freed twice.
    ExternalLink link{};
    link.pageNum = 2;
    link.destPageId = mallocText("P2");
    link.destPageNum = 3;
    link.x = 10;
    link.y = 20;
    link.width = 30;
    link.height = 40;
    link.type = type;
    link.url = mallocText(url);
    link.index = 5;
    link.objPage = 6;
    return link;
}

TEST(RecordReaders, ListsAreReadFromTheirOwnLayout) {
    // This list has its count before its items, while the lists below have the pointer first, so a
    // reader working from the wrong layout would take one for the other.
    PageOriInfoList orientations{};
    orientations.count = 3;
    orientations.items = mallocItems<PageOriInfo>({{1, 1000}, {2, 1090}, {3, 1000}});
    EXPECT_EQ(takePageOriInfoList(orientations), (QList<PageOrienInfo>{{1, 1000}, {2, 1090}, {3, 1000}}));

    IntArray pages{mallocItems<std::int32_t>({2, 7, 10}), 3};
    EXPECT_THAT(takeIntArray(pages), ElementsAre(2, 7, 10));

    CKeywordList keywords{mallocItems<CKeyword>({{mallocText("abc"), 1, 1}, {mallocText("xyz"), 3, 2}}), 2};
    const QList<KeywordInfo> keywordInfos = takeKeywordList(keywords);
    ASSERT_EQ(keywordInfos.size(), 2);
    EXPECT_EQ(keywordInfos[1].keyword, QStringLiteral("xyz"));
    EXPECT_EQ(keywordInfos[1].page, 3);
    EXPECT_EQ(keywordInfos[1].index, 2);

    TitleList titles{mallocItems<TitleItem>({{60, 140, 300, 80, 2, 1, 0, 0, 4}}), 1};
    const QList<TitleInfo> titleInfos = takeTitleList(titles);
    ASSERT_EQ(titleInfos.size(), 1);
    EXPECT_EQ(titleInfos[0].style, 4);
    // The name is put together from the item's fifth, second and first values: 2, 140 and 60.
    EXPECT_EQ(titleInfos[0].imageName(), QStringLiteral("title_2_140_60.png"));
}

TEST(RecordReaders, EmptyListsNeverTouchTheirItems) {
    // An address that cannot be read or freed. The readers have to look at the count first and
    // stop at zero, and at a negative count as well.
    auto* garbage = reinterpret_cast<PageOriInfo*>(std::uintptr_t{0x10});
    EXPECT_TRUE(takePageOriInfoList(PageOriInfoList{0, garbage}).isEmpty());
    EXPECT_TRUE(takeTitleList(TitleList{reinterpret_cast<TitleItem*>(std::uintptr_t{0x10}), 0}).isEmpty());
    EXPECT_TRUE(takeExternalLinkList(ExternalLinkList{reinterpret_cast<ExternalLink*>(std::uintptr_t{0x10}), -1}).isEmpty());
}

TEST(RecordReaders, AnExternalLinkToARealPathIsAFileLink) {
    // The middle link is stored with type 0 and reads as 4 because its url is a path. With the url
    // none or an empty one, the stored types 1 and 2 stand. No such file is made, so the text
    // alone decides.
    ExternalLinkList list{mallocItems<ExternalLink>({externalLink("none", 1), externalLink("/notes/b.note", 0),
                                                      externalLink("", 2)}),
                          3};
    const QList<ExternalLinkInfo> links = takeExternalLinkList(list);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].pageLinkType(), 1);
    EXPECT_EQ(links[1].pageLinkType(), 4);
    EXPECT_EQ(links[1].url, QStringLiteral("/notes/b.note"));
    EXPECT_EQ(links[2].pageLinkType(), 2);
    EXPECT_EQ(links[0].destPageId, QStringLiteral("P2"));
    EXPECT_EQ(links[0].objPage, 6);
}

TEST(RecordReaders, ALinkTextThatIsNotUtf8BecomesEmptyAfterAnErrorLine) {
    const test::LogTail log;
    CLinkInfo link{};
    link.pagePosition = 4;
    link.type = 2;
    link.filePath = mallocText("/notes/b.note");
    // C3 announces a second byte between 80 and BF, but 28 follows, so the text is not valid
    // UTF-8. The whole text is given up, not just the bad bytes, while the other fields are still
    // read.
    link.fullText = mallocText("\xC3\x28 broken");
    link.showText = mallocText("shown");
    link.newDestPageNum = 9;
    const LinkInfo read = takeLinkInfo(link);
    EXPECT_EQ(read.fullText, QString());
    EXPECT_EQ(read.showText, QStringLiteral("shown"));
    EXPECT_EQ(read.filePath, QStringLiteral("/notes/b.note"));
    EXPECT_EQ(read.pagePosition, 4);
    EXPECT_EQ(read.newDestPageNum, 9);
    EXPECT_EQ(log.matching(QStringLiteral("CLinkInfo fullText is not UTF-8 text")).size(), 1);

    // Just the page id is set, so the reader also has to cope with null texts.
    CLinkInfo item{};
    item.pageId = mallocText("PD3");
    LinkeList list{mallocItems<CLinkInfo>({item}), 1};
    const QList<LinkInfo> items = takeLinkeList(list);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].pageId, QStringLiteral("PD3"));
}

TEST(RecordReaders, ACoverPathIsTakenOnlyFromASuccess) {
    char libraryOwned[] = "";  // freeing it would be an invalid free
    EXPECT_EQ(takeCoverResult(CoverResult{false, libraryOwned}), (GetCoverResult{false, QString()}));
    // On success the path belongs to the caller, so it comes from malloc here and the reader frees
    // it after copying.
    EXPECT_EQ(takeCoverResult(CoverResult{true, mallocText("/covers/cover.jpg")}),
              (GetCoverResult{true, QStringLiteral("/covers/cover.jpg")}));
}

TEST(RecordReaders, TextBoxesAreCopiedAndLeftToTheirFreeExport) {
    // Both the record and its text live on the stack: the reader may copy from them but must free
    // neither.
    TextBoxInfo box{};
    box.textSize = 24;
    char text[] = "typed";
    box.text = text;
    // The first entry of this array is what comes out as the box's kind.
    box.showText1To3[0] = 3;
    box.left = 100;
    box.top = 200;
    box.right = 400;
    box.bottom = 260;
    box.lineHeight = 30;
    const QList<TextBox> boxes = readTextBoxes(TextBoxList{&box, 1});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("typed"));
    EXPECT_EQ(boxes[0].kind, 3);
    EXPECT_EQ(boxes[0].bottom, 260);
    EXPECT_EQ(boxes[0].lineHeight, 30);
    // The record's digest pointer is null, which reads as an empty text.
    EXPECT_EQ(boxes[0].digestData, QString());
}

}  // namespace
}  // namespace iw
