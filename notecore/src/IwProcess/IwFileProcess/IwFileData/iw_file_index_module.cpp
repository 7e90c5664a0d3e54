#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"

#include "IwProcess/IwFileProcess/IwFileData/footer_text_items.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace notecore {
namespace {

using container::kPageKeyPrefix;
using log::ErrmsgLabel;

constexpr std::size_t kPageDigits = 4;

bool itemBefore(const IwFileIndexItem& first, const IwFileIndexItem& second) {
    return footerRankedLess(first.rank, first.key, second.rank, second.key);
}

constexpr int kLargestFourDigitPage = 9999;

// Overwrites the four characters at at with value (0 to 9999) zero-padded, as
// intToPaddedString writes it.
void writeFourDigits(FooterKey& key, std::size_t at, int value) {
    char* digits = key.data() + at;
    for (std::size_t digit = kPageDigits; digit-- > 0; value /= 10) digits[digit] = static_cast<char>('0' + value % 10);
}

FooterKey pageKey(int page) {
    char key[kPageKeyPrefix.size() + std::numeric_limits<int>::digits10 + 2];
    char* end = std::copy(kPageKeyPrefix.begin(), kPageKeyPrefix.end(), key);
    end = std::to_chars(end, key + sizeof key, page).ptr;
    return FooterKey(std::string_view(key, static_cast<std::size_t>(end - key)));
}

bool keyMissing(std::string_view key, std::string_view message) {
    if (!key.empty()) return false;
    NOTE_LOG(ERROR) << message;
    return true;
}

// Moves the key of a family with prefix one page up when its page is page or later; false when
// the key's place in footer order may have changed.
bool shiftPageDigitsOf(IwFileIndexItem& item, std::string_view prefix, int page) {
    // A key too short to hold its page digits is left as it is.
    if (item.key.size() < prefix.size() + kPageDigits) return false;
    char* const digits = item.key.data() + prefix.size();
    const std::string_view digitText(digits, kPageDigits);
    const std::optional<std::int32_t> fourDigits = plainDigitsValue(digitText);
    const int itemPage = fourDigits ? *fourDigits : atoiLike(digitText);
    if (itemPage < page) return fourDigits.has_value();
    if (fourDigits && itemPage < kLargestFourDigitPage) {
        // One up in place, carrying from the last digit: the usual case, a page below 9999.
        char* digit = digits + kPageDigits - 1;
        for (; *digit == '9'; --digit) *digit = '0';
        ++*digit;
        return true;
    }
    const int shifted = itemPage + 1;
    if (shifted >= 0 && shifted <= kLargestFourDigitPage) {
        writeFourDigits(item.key, prefix.size(), shifted);
        return false;
    }
    item.key.replace(prefix.size(), kPageDigits, intToPaddedString(shifted, NegativeNumber::Keep));
    return false;
}

constexpr std::string_view kNullKey = "ERROR para key is null";
constexpr std::string_view kNullIndexKey = "ERROR para iIndexKey is null";

}  // namespace

std::size_t IwFileIndexModule::orderedEndFrom(std::size_t from) const {
    std::size_t end = std::max<std::size_t>(from, 1);
    while (end < items_.size() && !itemBefore(items_[end], items_[end - 1])) ++end;
    return std::min(end, items_.size());
}

void IwFileIndexModule::sortItems() {
    if (isOrdered()) return;
    // The items after the ordered run are sorted, then each goes after the ordered items not
    // greater than it, which orders exactly as a stable sort of all items does. An edit adds a
    // few items to a long footer: their places are found by halving, greatest first, each below
    // the one before, and one walk from the back moves every ordered item at most once.
    const auto ordered = items_.begin() + static_cast<std::ptrdiff_t>(orderedEndFrom(orderedCount_));
    std::vector<IwFileIndexItem> added(std::make_move_iterator(ordered), std::make_move_iterator(items_.end()));
    std::stable_sort(added.begin(), added.end(), itemBefore);
    auto orderedEnd = ordered;
    for (std::size_t index = added.size(); index-- > 0;) {
        const auto shift = static_cast<std::ptrdiff_t>(index);
        const auto place = std::upper_bound(items_.begin(), orderedEnd, added[index], itemBefore);
        std::move_backward(place, orderedEnd, orderedEnd + shift + 1);
        place[shift] = std::move(added[index]);
        orderedEnd = place;
    }
    orderedCount_ = items_.size();
}

std::optional<std::span<const IwFileIndexItem>> IwFileIndexModule::orderedItemsWithPrefix(
    std::string_view prefix) const {
    const std::optional<FooterGroup> group = byteOrderedGroupOfPrefix(prefix);
    if (!group || !isOrdered()) return std::nullopt;
    // The keys of the prefix are the first of their group not less than the prefix itself.
    const FooterRank rank{*group};
    const auto first = std::partition_point(items_.begin(), items_.end(), [&](const IwFileIndexItem& item) {
        return footerRankedLess(item.rank, item.key, rank, prefix);
    });
    const auto last = std::partition_point(first, items_.end(), [&](const IwFileIndexItem& item) {
        return item.rank.group == *group && item.key.starts_with(prefix);
    });
    return std::span<const IwFileIndexItem>(first, last);
}

const IwFileIndexItem* IwFileIndexModule::findItem(std::string_view key) const {
    if (!isOrdered()) {
        const auto found = std::find_if(items_.begin(), items_.end(), [key](const auto& item) { return item.key == key; });
        return found == items_.end() ? nullptr : &*found;
    }
    // Items of equal rank stand together in the order they came; a byte-ordered key's rank is
    // the key itself.
    const FooterRank rank = footerRankOf(key);
    auto at = std::partition_point(items_.begin(), items_.end(), [&](const IwFileIndexItem& item) {
        return footerRankedLess(item.rank, item.key, rank, key);
    });
    for (; at != items_.end() && !footerRankedLess(rank, key, at->rank, at->key); ++at)
        if (at->key == key) return &*at;
    return nullptr;
}

IwFileIndexItem* IwFileIndexModule::findItem(std::string_view key) {
    return const_cast<IwFileIndexItem*>(std::as_const(*this).findItem(key));
}

bool IwFileIndexModule::setInfoOfModuleIndexFromFile(std::FILE* file, std::int32_t site) {
    if (!file) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return false;
    }
    if (site < 0) {
        NOTE_LOG(ERROR) << "nSite is error cause it's negative";
        return false;
    }
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    const std::optional<std::int64_t> size = fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return false;
    const std::int64_t fileSize = *size;
    if (std::int64_t{site} + 4 > fileSize) {
        NOTE_LOG(ERROR) << "nSite is error";
        return false;
    }
    unsigned char lengthWord[container::kLengthWordSize];
    if (!seekOrLog(file, site, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain) ||
        !readOrLog(file, lengthWord, sizeof lengthWord, "content size read file failed-----errno:", ErrmsgLabel::Comma))
        return false;
    const std::int32_t length = container::decodeInt32(lengthWord);
    if (length < 0 || length > fileSize || site > fileSize - length) {
        NOTE_LOG(ERROR) << "nRead is error cause it's negative. " << length;
        return false;
    }
    // Not filled before the read fills it: a footer block runs to tens of kilobytes.
    std::unique_ptr<char[]> text;
    try {
        text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc error";
        return false;
    }
    const auto textSize = static_cast<std::size_t>(length);
    if (!readOrLog(file, text.get(), textSize, "content read file failed-----errno:", ErrmsgLabel::Comma)) return false;

    items_.clear();
    orderedCount_ = 0;
    keysWritable_ = true;
    const std::string_view footer(text.get(), ::strnlen(text.get(), textSize));
    // Room for about as many items as the text holds; the library writes items of 16 to 40
    // bytes.
    constexpr std::size_t kTypicalItemSize = 24;
    items_.reserve(footer.size() / kTypicalItemSize);
    forEachFooterItem(footer, [this](std::string_view key, std::int32_t offset) { items_.emplace_back(key, offset); });
    orderedCount_ = orderedEndFrom(0);
    if (items_.empty()) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile failed.";
        return false;
    }
    return true;
}

std::int32_t IwFileIndexModule::fetchIndexSite(std::string key) const {
    if (keyMissing(key, kNullKey)) return -1;
    const IwFileIndexItem* item = findItem(key);
    return item ? item->offset : -1;
}

std::int32_t IwFileIndexModule::fetchIndexSiteWithNumber(std::string prefix, int number) const {
    if (keyMissing(prefix, kNullKey)) return -1;
    return fetchIndexSite(prefix + std::to_string(number));
}

std::int32_t IwFileIndexModule::valueOfJoinedKey(std::string prefix, std::string suffix) const {
    if (keyMissing(prefix, kNullKey)) return 0;
    const IwFileIndexItem* item = findItem(prefix + suffix);
    return item ? item->offset : 0;
}

bool IwFileIndexModule::hasStyle(std::string name) const {
    if (findItem(std::string(container::kStyleKeyPrefix) + name)) return true;
    NOTE_LOG(INFO) << "style data not exist:" << name;
    return false;
}

std::int32_t IwFileIndexModule::hasPdfStyleList() const {
    const IwFileIndexItem* item = findItem(container::kPdfStyleListKey);
    return item ? item->offset : 0;
}

int IwFileIndexModule::countIndexItemsByPrefix(std::string prefix) const {
    if (keyMissing(prefix, kNullKey)) return 0;
    int count = 0;
    forEachItemWithPrefix(prefix, [&count](const IwFileIndexItem&) { ++count; });
    return count;
}

int IwFileIndexModule::countPages() const { return countIndexItemsByPrefix(std::string(kPageKeyPrefix)); }

bool IwFileIndexModule::hasPage(int page) const {
    const IwFileIndexItem* item = findItem(std::string(kPageKeyPrefix) + std::to_string(page));
    return item && item->offset > 0;
}

void IwFileIndexModule::pagesWithItems(std::vector<int>& pages) const {
    pages.clear();
    for (const IwFileIndexItem& item : items_)
        if (item.rank.group == FooterGroup::Page) pages.push_back(item.rank.page);
    std::sort(pages.begin(), pages.end());
}

void IwFileIndexModule::fetchIndexItemsOfKind(ItemList& items, std::string prefix) {
    sortItems();
    items.clear();
    forEachItemWithPrefix(prefix, [&items](const IwFileIndexItem& item) {
        items.emplace_back(item.key, std::to_string(item.offset));
    });
}

void IwFileIndexModule::sortedKeys(ItemList& items) { fetchIndexItemsOfKind(items, ""); }

void IwFileIndexModule::buildIndex(IwIndexByKind& kinds) {
    sortItems();
    kinds = {};
    // A key joins the first list whose prefix it begins with.
    const std::pair<std::string_view, ItemList*> lists[] = {
        {container::kCoverKeyPrefix, &kinds.cover},      {"STYLE", &kinds.style},
        {kPageKeyPrefix, &kinds.page},                    {container::kKeywordKeyPrefix, &kinds.keyword},
        {container::kTitleKeyPrefix, &kinds.title},       {container::kFileFeatureKey, &kinds.fileFeature},
        {container::kLinkOutKeyPrefix, &kinds.linkOut},   {container::kLinkInKeyPrefix, &kinds.linkIn},
        {container::kDirtyKey, &kinds.dirty},             {container::kPdfStyleListKey, &kinds.pdfStyleList},
    };
    for (const IwFileIndexItem& item : items_) {
        for (const auto& [prefix, list] : lists) {
            if (!item.key.starts_with(prefix)) continue;
            list->emplace_back(item.key, std::to_string(item.offset));
            break;
        }
    }
}

int IwFileIndexModule::addIndexModule(std::string key, std::int32_t offset) {
    if (keyMissing(key, kNullKey)) return 24;
    if (key.starts_with(kPageKeyPrefix)) {
        const int inserted = atoiLike(std::string_view(key).substr(kPageKeyPrefix.size()));
        // Every PAGE item from the inserted number on moves one up when that number is taken,
        // which keeps their order. One walk finds both.
        struct LaterPage {
            IwFileIndexItem* item;
            int page;
        };
        std::vector<LaterPage> laterPages;
        bool pageTaken = false;
        for (IwFileIndexItem& item : items_) {
            if (item.rank.group != FooterGroup::Page || item.rank.page < inserted) continue;
            pageTaken = pageTaken || item.rank.page == inserted;
            laterPages.push_back({&item, item.rank.page});
        }
        if (pageTaken) {
            for (const LaterPage& later : laterPages) {
                later.item->key = pageKey(later.page + 1);
                later.item->rank.page = later.page + 1;  // what footerRankOf gives for that key
            }
        }
    }
    addItem(std::move(key), offset);
    sortItems();
    return 0;
}

std::optional<std::vector<std::span<IwFileIndexItem>>> IwFileIndexModule::familyItems(
    std::span<const PageFamilyItems> families) {
    std::vector<std::span<IwFileIndexItem>> found;
    std::vector<FooterGroup> groups;
    for (const PageFamilyItems& family : families) {
        if (family.prefix.empty()) {
            found.emplace_back();
            continue;
        }
        const std::optional<FooterGroup> group = byteOrderedGroupOfPrefix(family.prefix);
        if (!group || std::find(groups.begin(), groups.end(), *group) != groups.end()) return std::nullopt;
        groups.push_back(*group);
        const std::optional<std::span<const IwFileIndexItem>> together = orderedItemsWithPrefix(family.prefix);
        if (!together) return std::nullopt;
        found.emplace_back(items_.data() + (together->data() - items_.data()), together->size());
    }
    return found;
}

void IwFileIndexModule::addPageFamilyIndexModules(std::span<const PageFamilyItems> families, int page) {
    // Each family's keys of pages from page on move one page up. Keys whose page digits are four
    // digits before and after keep their order among each other and with all other keys, so the
    // footer order stays; any other key of a family may change its place.
    bool orderKept = true;
    const auto shift = [&](IwFileIndexItem& item, std::string_view prefix) {
        orderKept = shiftPageDigitsOf(item, prefix, page) && orderKept;
    };
    if (const auto together = familyItems(families)) {
        for (std::size_t family = 0; family < families.size(); ++family)
            for (IwFileIndexItem& item : (*together)[family]) shift(item, families[family].prefix);
    } else {
        for (IwFileIndexItem& item : items_)
            for (const PageFamilyItems& family : families)
                if (!family.prefix.empty() && item.key.starts_with(family.prefix)) shift(item, family.prefix);
    }
    if (!orderKept) orderedCount_ = 0;
    // Sorting between the families would change nothing: the sort is stable, each family's
    // shift touches its own keys only, and the final sort orders all of them.
    for (const PageFamilyItems& family : families)
        for (const auto& [key, value] : family.items) addItem(key, atoiLike(value));
    sortItems();
}

int IwFileIndexModule::addKeywordIndexModule(const ItemList& items, int page) {
    const PageFamilyItems family[] = {{container::kKeywordKeyPrefix, items}};
    addPageFamilyIndexModules(family, page);
    return 0;
}

int IwFileIndexModule::addTitleIndexModule(const ItemList& items, int page) {
    const PageFamilyItems family[] = {{container::kTitleKeyPrefix, items}};
    addPageFamilyIndexModules(family, page);
    return 0;
}

int IwFileIndexModule::addLinkIndexModule(const ItemList& items, int page, int direction) {
    const PageFamilyItems family[] = {
        {direction == 1 ? container::kLinkInKeyPrefix : container::kLinkOutKeyPrefix, items}};
    addPageFamilyIndexModules(family, page);
    return 0;
}

int IwFileIndexModule::changeModuleSiteForIndexItem(std::string key, std::int32_t offset) {
    if (keyMissing(key, kNullIndexKey)) return 24;
    auto* item = findItem(key);
    if (!item) return 5;
    item->offset = offset;
    return 0;
}

int IwFileIndexModule::changeModuleSiteForPage(std::string prefix, int number, std::int32_t offset) {
    if (keyMissing(prefix, kNullIndexKey)) return 24;
    auto* item = findItem(prefix + std::to_string(number));
    if (!item || item->offset == 0) {
        NOTE_LOG(ERROR) << "page module not exist:" << number;
        return 4;
    }
    item->offset = offset;
    return 0;
}

int IwFileIndexModule::changeModuleSiteForIndexDirtyPages(std::uint8_t dirtyFlag, std::int32_t& dirtyPages) {
    if (!dirtyFlag) {
        NOTE_LOG(INFO) << "dirtydata off";
        return 0;
    }
    // The generation counter wraps as a 32-bit word.
    dirtyPages = static_cast<std::int32_t>(static_cast<std::uint32_t>(dirtyPages) + 1);
    NOTE_LOG(INFO) << "dirtydata on, generate dirty pages:" << dirtyPages;
    if (auto* item = findItem(container::kDirtyKey)) {
        item->offset = dirtyPages;
        return 0;
    }
    NOTE_LOG(INFO) << "dirty moudle not exist, add one directly.";
    addItem(std::string(container::kDirtyKey), dirtyPages);
    return 0;
}

}  // namespace notecore
