/*
 * Turns the note library's C records into Qt values and, in the take functions, releases the C
 * memory they arrived in. Lists pass through takeItems, which is given one function that copies an
 * item and one that frees its texts; single records use the same copy helpers directly. A take
 * function consumes its argument, so it may run only once per answer and the record's pointers
 * must not be used afterwards. readTextBoxes differs: it only copies, and its list stays with the
 * caller.
 */
#include "note_ffi/bean/record_readers.h"

#include "lib_base/alog.h"
#include "note_ffi/utils/string_utils.h"

#include <cstddef>
#include <cstdlib>

namespace iw {

// The offsets read here that notecore.h does not pin itself.
static_assert(offsetof(IntArray, items) == 0);
static_assert(offsetof(PageOriInfo, page) == 0 && offsetof(PageOriInfo, orientation) == 4);
static_assert(offsetof(TextBoxList, items) == 0);
// The box edges top, right and bottom follow each other in steps of 4 bytes; a struct change that
// moves one stops the build.
static_assert(offsetof(TextBoxInfo, textSize) == 0 && offsetof(TextBoxInfo, top) == 104 &&
              offsetof(TextBoxInfo, right) == 108 && offsetof(TextBoxInfo, bottom) == 112);
static_assert(offsetof(ExternalLinkList, items) == 0);
static_assert(offsetof(ExternalLink, pageNum) == 0 && offsetof(ExternalLink, x) == 20 && offsetof(ExternalLink, y) == 24 &&
              offsetof(ExternalLink, width) == 28 && offsetof(ExternalLink, height) == 32 &&
              offsetof(ExternalLink, index) == 48);
static_assert(offsetof(LinkeList, items) == 0);
static_assert(offsetof(CLinkInfo, status) == 0 && offsetof(CLinkInfo, x) == 4 && offsetof(CLinkInfo, y) == 8 &&
              offsetof(CLinkInfo, width) == 12 && offsetof(CLinkInfo, height) == 16 && offsetof(CLinkInfo, page) == 20 &&
              offsetof(CLinkInfo, number) == 24 && offsetof(CLinkInfo, pagePosition) == 28 &&
              offsetof(CLinkInfo, type) == 44 && offsetof(CLinkInfo, filePath) == 56 && offsetof(CLinkInfo, fileId) == 64 &&
              offsetof(CLinkInfo, fullText) == 96);
static_assert(offsetof(CKeywordList, items) == 0);
static_assert(offsetof(CKeyword, keyword) == 0 && offsetof(CKeyword, index) == 12);
static_assert(offsetof(TitleList, items) == 0);
static_assert(offsetof(TitleItem, x) == 0 && offsetof(TitleItem, y) == 4 && offsetof(TitleItem, width) == 8 &&
              offsetof(TitleItem, height) == 12 && offsetof(TitleItem, page) == 16 && offsetof(TitleItem, num) == 20 &&
              offsetof(TitleItem, index) == 24 && offsetof(TitleItem, pageseq) == 28 && offsetof(TitleItem, style) == 32);
static_assert(offsetof(CoverResult, success) == 0);

namespace {

// Null becomes a null QString. Bytes that are not valid UTF-8 turn into replacement characters
// here, whereas copyLinkText drops the whole text.
QString copyText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// A link's shown texts: "" after an error line when they are not UTF-8.
QString copyLinkText(const char* text, const char* field) {
    if (!text) return {};
    if (std::optional<QString> decoded = StringUtils::decodeUtf8Strictly(text)) return *decoded;
    ALog(QStringLiteral("CLinkInfo %1 is not UTF-8 text").arg(QLatin1String(field)), ALogMode::error);
    return {};
}

// The values are matched by position, so their order has to stay in step with LinkInfo. This only
// copies; freeing is left to freeLinkTexts.
LinkInfo copyLinkInfo(const CLinkInfo& link) {
    return LinkInfo{link.status,
                    link.x,
                    link.y,
                    link.width,
                    link.height,
                    link.page,
                    link.number,
                    link.pagePosition,
                    link.direction,
                    link.type,
                    copyText(link.linkTimestamp),
                    copyText(link.filePath),
                    copyText(link.fileId),
                    copyText(link.pageId),
                    link.destPageNum,
                    copyLinkText(link.fullText, "fullText"),
                    copyLinkText(link.showText, "showText"),
                    link.newDestPageNum};
}

void freeLinkTexts(const CLinkInfo& link) {
    // fontPath is not copied into LinkInfo but is still owned by the record, so it is freed here
    // too. Null entries are harmless to std::free.
    for (char* text : {link.linkTimestamp, link.filePath, link.fileId, link.pageId, link.fontPath, link.fullText, link.showText})
        std::free(text);
}

// Copies every item of a list without a free export, then frees its texts and its array.
template <typename Item, typename Copy, typename FreeTexts>
auto takeItems(Item* items, std::int32_t count, Copy copy, FreeTexts freeTexts) {
    // The element type is whatever copy returns. decltype does not evaluate its operand, so items
    // is not dereferenced here and may be null when count is 0.
    QList<decltype(copy(*items))> copied;
    if (count <= 0) return copied;
    copied.reserve(count);
    for (std::int32_t i = 0; i < count; ++i) copied.append(copy(items[i]));
    // Texts go before the array because their pointers are stored in it, and after the copying
    // loop because copy reads them.
    for (std::int32_t i = 0; i < count; ++i) freeTexts(items[i]);
    std::free(items);
    return copied;
}

// For lists whose items own no separate allocation; only the array is freed then.
constexpr auto noTexts = [](const auto&) {};

}  // namespace

// A null answer gives a null QString, so callers that must tell it from an empty text check the
// pointer first. The text has to come from the C allocator, since std::free releases it.
QString takeText(char* text) {
    QString copied = copyText(text);
    std::free(text);
    return copied;
}

QList<int> takeIntArray(IntArray array) {
    return takeItems(array.items, array.count, [](std::int32_t page) { return int(page); }, noTexts);
}

QList<PageOrienInfo> takePageOriInfoList(PageOriInfoList list) {
    return takeItems(list.items, list.count, [](const PageOriInfo& item) { return PageOrienInfo{item.page, item.orientation}; },
                     noTexts);
}

QList<ExternalLinkInfo> takeExternalLinkList(ExternalLinkList list) {
    return takeItems(
        list.items, list.count,
        [](const ExternalLink& link) {
            return ExternalLinkInfo{link.pageNum, copyText(link.destPageId), link.destPageNum, link.x,         link.y,
                                    link.width,   link.height,               link.type,        copyText(link.url),
                                    link.index,   link.objPage};
        },
        [](const ExternalLink& link) {
            // Each item owns these two texts; both were already copied by the function above.
            std::free(link.destPageId);
            std::free(link.url);
        });
}

QList<LinkInfo> takeLinkeList(LinkeList list) { return takeItems(list.items, list.count, copyLinkInfo, freeLinkTexts); }

// Passing the record by value copies its pointers, not the texts, so the caller's own record
// dangles after this call.
LinkInfo takeLinkInfo(CLinkInfo link) {
    LinkInfo copied = copyLinkInfo(link);
    freeLinkTexts(link);
    return copied;
}

QList<KeywordInfo> takeKeywordList(CKeywordList list) {
    return takeItems(
        list.items, list.count, [](const CKeyword& item) { return KeywordInfo{copyText(item.keyword), item.page, item.index}; },
        [](const CKeyword& item) { std::free(item.keyword); });
}

QList<TitleInfo> takeTitleList(TitleList list) {
    return takeItems(
        list.items, list.count,
        [](const TitleItem& item) {
            return TitleInfo{item.x, item.y, item.width, item.height, item.page, item.num, item.index, item.pageseq, item.style};
        },
        noTexts);
}

GetCoverResult takeCoverResult(CoverResult cover) {
    // coverPath is read only on success; a failure carries a null path.
    if (!cover.success) return GetCoverResult{false, QString()};
    return GetCoverResult{true, takeText(cover.coverPath)};
}

// Frees nothing: whoever owns the list must keep it alive during the call and release it later. A
// count of 0 or less gives an empty list.
QList<TextBox> readTextBoxes(const TextBoxList& list) {
    QList<TextBox> boxes;
    for (std::int32_t i = 0; i < list.count; ++i) {
        const TextBoxInfo& box = list.items[i];
        // Of showText1To3 only the first entry is kept.
        boxes.append(TextBox{box.textSize, copyText(box.text), copyText(box.digestData), box.showText1To3[0], box.left,
                             box.top, box.right, box.bottom, box.lineHeight});
    }
    return boxes;
}

}  // namespace iw
