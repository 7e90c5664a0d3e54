/*
 * Sorts footer keys by the family their prefix names and rebuilds whole footers with changed page
 * numbers. Each rebuild classifies every item of the given index, adds the kept ones, renamed
 * where needed, to a fresh index and sorts that at the end, as renaming can upset the order. The
 * index passed in is never changed, and a dropped item is simply one that is not added. Offsets
 * are copied as they are, so a renamed key still points at the same block.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/footer_page_keys.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <array>
#include <set>

namespace notecore {
namespace {

// classifyFooterKey reads this many characters and footerKeyWithPage replaces as many, so both
// must use the same width or the position behind the number is damaged.
constexpr std::size_t kPageDigits = 4;

struct FamilyPrefix {
    KeyFamily family;
    std::string_view prefix;
};

// In the order a key is matched: the first prefix it starts with names its family.
constexpr std::array<FamilyPrefix, 5> kFamilies = {{
    {KeyFamily::Page, container::kPageKeyPrefix},
    {KeyFamily::Keyword, container::kKeywordKeyPrefix},
    {KeyFamily::Title, container::kTitleKeyPrefix},
    {KeyFamily::LinkOut, container::kLinkOutKeyPrefix},
    {KeyFamily::LinkIn, container::kLinkInKeyPrefix},
}};

std::string_view prefixOf(KeyFamily family) {
    for (const FamilyPrefix& entry : kFamilies)
        if (entry.family == family) return entry.prefix;
    // Reached for KeyFamily::Other, which has no row in the table.
    return {};
}

// The new number of page v when the page at src moves to dest.
int movedPageNumber(int v, int src, int dest) {
    // Moving page 2 to 5 turns 3, 4 and 5 into 2, 3 and 4; moving 5 to 2 turns 2, 3 and 4 into 3,
    // 4 and 5. Pages outside that span keep their number, and so does every page when src equals
    // dest.
    if (v == src) return dest;
    if (src > dest && v >= dest && v < src) return v + 1;
    if (src < dest && v > src && v <= dest) return v - 1;
    return v;
}

}  // namespace

PageKey classifyFooterKey(std::string_view key) {
    for (const FamilyPrefix& entry : kFamilies) {
        if (!key.starts_with(entry.prefix)) continue;
        const std::string_view digits = key.substr(entry.prefix.size());
        // A page key has nothing behind its number, so all the remaining text is read; the other
        // families stop after four digits because the position follows.
        if (entry.family == KeyFamily::Page) return {KeyFamily::Page, atoiLike(digits)};
        if (digits.size() < kPageDigits) return {};
        return {entry.family, atoiLike(digits.substr(0, kPageDigits))};
    }
    return {};
}

std::string footerKeyWithPage(std::string_view key, KeyFamily family, int page) {
    const std::string_view prefix = prefixOf(family);
    if (family == KeyFamily::Other) return std::string(key);
    if (family == KeyFamily::Page) return std::string(prefix) + std::to_string(page);
    std::string renamed(key);
    // Only the four digits are exchanged: a key starting TITLE_0003 starts TITLE_0002 for page 2,
    // and the position behind it stays.
    renamed.replace(prefix.size(), kPageDigits, intToPaddedString(page, NegativeNumber::Keep));
    return renamed;
}

IwFileIndexModule footerWithoutPage(const IwFileIndexModule& index, int page) {
    IwFileIndexModule result;
    for (const IwFileIndexItem& item : index.items()) {
        const PageKey key = classifyFooterKey(item.key);
        // A key carrying the removed page's own number meets neither branch and so is left out.
        // Removing page 2 keeps PAGE1, drops PAGE2 and turns PAGE3 into PAGE2.
        if (key.family == KeyFamily::Other || key.page < page) {
            result.addItem(item.key, item.offset);
        } else if (key.page > page) {
            result.addItem(footerKeyWithPage(item.key, key.family, key.page - 1), item.offset);
        }
    }
    result.sortItems();
    return result;
}

IwFileIndexModule footerWithPageMoved(const IwFileIndexModule& index, int src, int dest) {
    // Gathered in a pass of its own, so that the test in the second pass does not depend on where
    // a PAGE item stands among the others.
    std::set<int> listedPages;
    for (const IwFileIndexItem& item : index.items()) {
        const PageKey key = classifyFooterKey(item.key);
        if (key.family == KeyFamily::Page) listedPages.insert(key.page);
    }
    IwFileIndexModule result;
    for (const IwFileIndexItem& item : index.items()) {
        const PageKey key = classifyFooterKey(item.key);
        if (key.family == KeyFamily::Other || key.family == KeyFamily::LinkIn) {
            result.addItem(item.key, item.offset);
            continue;
        }
        if (!listedPages.contains(key.page)) continue;
        const int moved = movedPageNumber(key.page, src, dest);
        // A key whose number does not change is added as it was read, not rebuilt from its number.
        result.addItem(moved == key.page ? item.key : footerKeyWithPage(item.key, key.family, moved), item.offset);
    }
    result.sortItems();
    return result;
}

IwFileIndexModule footerWithoutFirstPageAnnotations(const IwFileIndexModule& index) {
    IwFileIndexModule result;
    for (const IwFileIndexItem& item : index.items()) {
        const PageKey key = classifyFooterKey(item.key);
        const bool annotation = key.family != KeyFamily::Page && key.family != KeyFamily::Other;
        if (!annotation || key.page != 1) {
            result.addItem(item.key, item.offset);
            continue;
        }
        // The family only chooses the log line; the item is dropped whichever case runs. The
        // default can only be LinkIn, since Page and Other were kept above.
        switch (key.family) {
            case KeyFamily::Title: NOTE_LOG(INFO) << "delete title:" << item.key; break;
            case KeyFamily::Keyword: NOTE_LOG(INFO) << "delete keyword:" << item.key; break;
            case KeyFamily::LinkOut: NOTE_LOG(INFO) << "delete linko:" << item.key; break;
            default: NOTE_LOG(INFO) << "delete linki:" << item.key; break;
        }
    }
    result.sortItems();
    return result;
}

}  // namespace notecore
