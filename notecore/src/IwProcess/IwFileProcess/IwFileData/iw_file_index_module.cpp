#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <algorithm>
#include <new>
#include <optional>
#include <ranges>
#include <vector>

namespace notecore {
namespace {

using container::kPageKeyPrefix;
using log::ErrmsgLabel;

constexpr std::size_t kPageDigits = 4;

// The page number of a PAGE key, as the footer order reads it; none for other keys.
std::optional<int> pageNumberOf(std::string_view key) {
    if (!key.starts_with(kPageKeyPrefix)) return std::nullopt;
    return parseLeadingInt(key.substr(kPageKeyPrefix.size()));
}

std::string pageKey(int page) { return std::string(kPageKeyPrefix) + std::to_string(page); }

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

constexpr std::string_view kNullKey = "ERROR para key is null";
constexpr std::string_view kNullIndexKey = "ERROR para iIndexKey is null";

}  // namespace

void IwFileIndexModule::sortItems() {
    // Each key's rank is read once; the comparisons work on positions into items and ranks.
    std::vector<FooterRank> ranks;
    ranks.reserve(items_.size());
    for (const IwFileIndexItem& item : items_) ranks.push_back(footerRankOf(item.key));
    const auto less = [&](std::size_t first, std::size_t second) {
        return footerRankedLess(ranks[first], items_[first].key, ranks[second], items_[second].key);
    };
    // The edits append a few items to a sorted footer: those are moved into place, each after
    // the items equal to it, which orders exactly as the stable sort does.
    constexpr std::size_t kFewAppended = 64;
    std::size_t sortedEnd = items_.empty() ? 0 : 1;
    while (sortedEnd < items_.size() && !less(sortedEnd, sortedEnd - 1)) ++sortedEnd;
    if (items_.size() - sortedEnd > kFewAppended) {
        std::vector<std::size_t> order(items_.size());
        for (std::size_t at = 0; at < order.size(); ++at) order[at] = at;
        std::stable_sort(order.begin(), order.end(), less);
        std::vector<IwFileIndexItem> sorted;
        sorted.reserve(items_.size());
        for (const std::size_t at : order) sorted.push_back(std::move(items_[at]));
        items_ = std::move(sorted);
        return;
    }
    const auto rotateInto = [](auto& list, std::size_t to, std::size_t from) {
        const auto begin = list.begin();
        std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
    };
    for (std::size_t moved = sortedEnd; moved < items_.size(); ++moved) {
        const auto sorted = std::views::iota(std::size_t{0}, moved);
        const auto place = static_cast<std::size_t>(std::ranges::upper_bound(sorted, moved, less) - sorted.begin());
        rotateInto(items_, place, moved);
        rotateInto(ranks, place, moved);
    }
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
    if (!seekOrLog(file, 0, SEEK_END, kSeekFailed, ErrmsgLabel::Plain)) return false;
    const std::int64_t fileSize = std::ftell(file);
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
    const std::vector<std::string_view> pieces = splitByStringViews(text, ">");
    items_.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        const auto [key, value] = keyValueViewsOf(piece, ":");
        items_.push_back({std::string(key), atoiLike(value)});
    }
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
        const bool pageTaken = std::any_of(items_.begin(), items_.end(), [inserted](const auto& item) {
            return pageNumberOf(item.key) == inserted;
        });
        if (pageTaken) {
            for (IwFileIndexItem& item : items_) {
                const std::optional<int> page = pageNumberOf(item.key);
                if (page && *page >= inserted) item.key = pageKey(*page + 1);
            }
        }
    }
    items_.push_back({std::move(key), offset});
    sortItems();
    return 0;
}

void IwFileIndexModule::shiftPageDigits(std::string_view prefix, int page) {
    for (IwFileIndexItem& item : items_) {
        // A key too short to hold its page digits is left as it is.
        if (!item.key.starts_with(prefix) || item.key.size() < prefix.size() + kPageDigits) continue;
        const int itemPage = atoiLike(std::string_view(item.key).substr(prefix.size(), kPageDigits));
        if (itemPage < page) continue;
        item.key.replace(prefix.size(), kPageDigits, intToPaddedString(itemPage + 1, NegativeNumber::Keep));
    }
}

void IwFileIndexModule::appendItems(const ItemList& items) {
    for (const auto& [key, value] : items) items_.push_back({key, atoiLike(value)});
    sortItems();
}

int IwFileIndexModule::addKeywordIndexModule(const ItemList& items, int page) {
    shiftPageDigits(container::kKeywordKeyPrefix, page);
    appendItems(items);
    return 0;
}

int IwFileIndexModule::addTitleIndexModule(const ItemList& items, int page) {
    shiftPageDigits(container::kTitleKeyPrefix, page);
    appendItems(items);
    return 0;
}

int IwFileIndexModule::addLinkIndexModule(const ItemList& items, int page, int direction) {
    shiftPageDigits(direction == 1 ? container::kLinkInKeyPrefix : container::kLinkOutKeyPrefix, page);
    appendItems(items);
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
    items_.push_back({std::string(container::kDirtyKey), dirtyPages});
    return 0;
}

}  // namespace notecore
