#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"

#include "IwProcess/IwFileProcess/IwFileData/footer_text_items.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace notecore {
namespace {

using container::kPageKeyPrefix;
using log::ErrmsgLabel;

constexpr std::size_t kPageDigits = 4;

// The page number of a PAGE key, as the footer order reads it; none for other keys.
std::optional<int> pageNumberOf(std::string_view key) {
    // The first byte rules most keys out without comparing the rest.
    if (key.empty() || key.front() != kPageKeyPrefix.front() || !key.starts_with(kPageKeyPrefix)) return std::nullopt;
    return parseLeadingInt(key.substr(kPageKeyPrefix.size()));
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

// The first item with the key, or null; const or not as the items are.
template <typename Items>
auto findItem(Items& items, std::string_view key) -> decltype(items.data()) {
    const auto found = std::find_if(items.begin(), items.end(), [key](const auto& item) { return item.key == key; });
    return found == items.end() ? nullptr : &*found;
}

// Moves the key of a family with prefix one page up when its page is page or later; false when
// the key's place in footer order may have changed.
bool shiftPageDigitsOf(IwFileIndexItem& item, std::string_view prefix, int page) {
    // A key too short to hold its page digits is left as it is.
    if (item.key.size() < prefix.size() + kPageDigits) return false;
    const std::string_view digits = item.key.view().substr(prefix.size(), kPageDigits);
    const bool fourDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int itemPage = atoiLike(digits);
    if (itemPage < page) return fourDigits;
    const int shifted = itemPage + 1;
    if (shifted >= 0 && shifted <= kLargestFourDigitPage) {
        writeFourDigits(item.key, prefix.size(), shifted);
        return fourDigits;
    }
    item.key.replace(prefix.size(), kPageDigits, intToPaddedString(shifted, NegativeNumber::Keep));
    return false;
}

constexpr std::string_view kNullKey = "ERROR para key is null";
constexpr std::string_view kNullIndexKey = "ERROR para iIndexKey is null";

}  // namespace

void IwFileIndexModule::sortItems() {
    if (orderedCount_ >= items_.size()) return;
    // Where the order breaks, from the items known to be in order on; each key's rank once.
    std::size_t sortedEnd = std::max<std::size_t>(orderedCount_, 1);
    FooterRank previous = footerRankOf(items_[sortedEnd - 1].key);
    for (; sortedEnd < items_.size(); ++sortedEnd) {
        const FooterRank rank = footerRankOf(items_[sortedEnd].key);
        if (footerRankedLess(rank, items_[sortedEnd].key, previous, items_[sortedEnd - 1].key)) break;
        previous = rank;
    }
    orderedCount_ = items_.size();
    if (sortedEnd >= items_.size()) return;

    // From here each key's rank is read at most once, when a comparison first needs it: a few
    // items put into a long ordered footer compare with a few of its items only.
    std::vector<std::optional<FooterRank>> ranks(items_.size());
    const auto rankOf = [&](std::size_t at) -> const FooterRank& {
        if (!ranks[at]) ranks[at] = footerRankOf(items_[at].key);
        return *ranks[at];
    };
    const auto less = [&](std::size_t first, std::size_t second) {
        return footerRankedLess(rankOf(first), items_[first].key, rankOf(second), items_[second].key);
    };

    // The positions from first on, in the order of their items.
    const auto sortedPositions = [&](std::size_t first) {
        std::vector<std::size_t> order(items_.size() - first);
        for (std::size_t at = 0; at < order.size(); ++at) order[at] = first + at;
        std::stable_sort(order.begin(), order.end(), less);
        return order;
    };
    // The edits append a few items to an ordered footer: each goes after the ordered items not
    // greater than it, which orders exactly as the stable sort of all items does. The places are
    // found greatest first, each search below the place found before; then one walk from the
    // back moves every ordered item once to make room.
    constexpr std::size_t kFewAppended = 64;
    if (items_.size() - sortedEnd <= kFewAppended) {
        struct Appended {
            IwFileIndexItem item;
            FooterRank rank;
            std::size_t place = 0;
        };
        std::vector<Appended> appended;
        for (const std::size_t at : sortedPositions(sortedEnd)) {
            const FooterRank rank = rankOf(at);  // before the key moves out
            appended.push_back({std::move(items_[at]), rank});
        }
        std::size_t bound = sortedEnd;
        for (auto next = appended.rbegin(); next != appended.rend(); ++next) {
            std::size_t low = 0;  // the first ordered item greater than next, by halving
            while (low < bound) {
                const std::size_t middle = low + (bound - low) / 2;
                if (footerRankedLess(next->rank, next->item.key, rankOf(middle), items_[middle].key)) {
                    bound = middle;
                } else {
                    low = middle + 1;
                }
            }
            next->place = bound;
        }
        std::size_t orderedEnd = sortedEnd;
        for (std::size_t index = appended.size(); index-- > 0;) {
            const std::size_t place = appended[index].place;
            std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(place),
                               items_.begin() + static_cast<std::ptrdiff_t>(orderedEnd),
                               items_.begin() + static_cast<std::ptrdiff_t>(orderedEnd + index + 1));
            items_[place + index] = std::move(appended[index].item);
            orderedEnd = place;
        }
        return;
    }
    std::vector<IwFileIndexItem> sorted;
    sorted.reserve(items_.size());
    for (const std::size_t at : sortedPositions(0)) sorted.push_back(std::move(items_[at]));
    items_ = std::move(sorted);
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
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc error";
        return false;
    }
    if (!readOrLog(file, text.data(), text.size(), "content read file failed-----errno:", ErrmsgLabel::Comma))
        return false;
    text.resize(textUpToZero(text.data(), text.size()).size());

    items_.clear();
    orderedCount_ = 0;
    const std::string_view footer = text;
    // Room for about as many items as the text holds; the library writes items of 16 to 40
    // bytes.
    constexpr std::size_t kTypicalItemSize = 24;
    items_.reserve(footer.size() / kTypicalItemSize);
    forEachFooterItem(footer, [this](std::string_view key, std::int32_t offset) { items_.emplace_back(key, offset); });
    if (items_.empty()) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile failed.";
        return false;
    }
    return true;
}

std::int32_t IwFileIndexModule::fetchIndexSite(std::string key) const {
    if (keyMissing(key, kNullKey)) return -1;
    const IwFileIndexItem* item = findItem(items_, key);
    return item ? item->offset : -1;
}

std::int32_t IwFileIndexModule::fetchIndexSiteWithNumber(std::string prefix, int number) const {
    if (keyMissing(prefix, kNullKey)) return -1;
    return fetchIndexSite(prefix + std::to_string(number));
}

std::int32_t IwFileIndexModule::valueOfJoinedKey(std::string prefix, std::string suffix) const {
    if (keyMissing(prefix, kNullKey)) return 0;
    const IwFileIndexItem* item = findItem(items_, prefix + suffix);
    return item ? item->offset : 0;
}

bool IwFileIndexModule::hasStyle(std::string name) const {
    if (findItem(items_, std::string(container::kStyleKeyPrefix) + name)) return true;
    NOTE_LOG(INFO) << "style data not exist:" << name;
    return false;
}

std::int32_t IwFileIndexModule::hasPdfStyleList() const {
    const IwFileIndexItem* item = findItem(items_, container::kPdfStyleListKey);
    return item ? item->offset : 0;
}

int IwFileIndexModule::countIndexItemsByPrefix(std::string prefix) const {
    if (keyMissing(prefix, kNullKey)) return 0;
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [&prefix](const auto& item) { return item.key.starts_with(prefix); }));
}

int IwFileIndexModule::countPages() const { return countIndexItemsByPrefix(std::string(kPageKeyPrefix)); }

void IwFileIndexModule::pagesWithItems(std::vector<int>& pages) const {
    pages.clear();
    for (const IwFileIndexItem& item : items_)
        if (const std::optional<int> page = pageNumberOf(item.key)) pages.push_back(*page);
    std::sort(pages.begin(), pages.end());
}

void IwFileIndexModule::fetchIndexItemsOfKind(ItemList& items, std::string prefix) {
    sortItems();
    items.clear();
    for (const IwFileIndexItem& item : items_)
        if (item.key.starts_with(prefix)) items.emplace_back(item.key, std::to_string(item.offset));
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
            const std::optional<int> page = pageNumberOf(item.key);
            if (!page || *page < inserted) continue;
            pageTaken = pageTaken || *page == inserted;
            laterPages.push_back({&item, *page});
        }
        if (pageTaken)
            for (const LaterPage& later : laterPages) later.item->key = pageKey(later.page + 1);
    }
    addItem(std::move(key), offset);
    sortItems();
    return 0;
}

void IwFileIndexModule::addPageFamilyIndexModules(std::span<const PageFamilyItems> families, int page) {
    // Each family's keys of pages from page on move one page up, in one walk for all families.
    // Keys whose page digits are four digits before and after keep their order among each other
    // and with all other keys, so the footer order stays; any other key of a family may change
    // its place.
    bool orderKept = true;
    for (IwFileIndexItem& item : items_) {
        if (item.key.empty()) continue;
        for (const PageFamilyItems& family : families) {
            // The first byte rules most keys out without comparing the rest.
            if (family.prefix.empty() || item.key.front() != family.prefix.front() ||
                !item.key.starts_with(family.prefix))
                continue;
            orderKept = shiftPageDigitsOf(item, family.prefix, page) && orderKept;
        }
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
    auto* item = findItem(items_, key);
    if (!item) return 5;
    item->offset = offset;
    return 0;
}

int IwFileIndexModule::changeModuleSiteForPage(std::string prefix, int number, std::int32_t offset) {
    if (keyMissing(prefix, kNullIndexKey)) return 24;
    auto* item = findItem(items_, prefix + std::to_string(number));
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
    if (auto* item = findItem(items_, container::kDirtyKey)) {
        item->offset = dirtyPages;
        return 0;
    }
    NOTE_LOG(INFO) << "dirty moudle not exist, add one directly.";
    addItem(std::string(container::kDirtyKey), dirtyPages);
    return 0;
}

}  // namespace notecore
