/*
 * Holds a few note pages and background styles in two containers kept in insertion order and
 * searched from the front. Adding a page may evict those far from it, while adding a style evicts
 * the oldest. A page is disposed before its entry is removed, and clear() empties both containers
 * and advances generation_.
 */
#include <plugin_note/domain/caches/note_page_cache.h>

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace iw::note {
namespace {

// Up to three pages stay whatever their distance; eviction starts with the fourth.
constexpr std::size_t pageLimitBeforeEviction = 4;
constexpr int keptPageDistance = 2;
constexpr std::size_t styleLimit = 3;

template <class Entries, class Key>
auto findEntry(Entries& entries, const Key& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

}  // namespace

void NotePage::dispose() {
    layerList.clear();
    layerImageList.clear();
}

std::optional<NotePage> NotePageCache::getNotePage(int pageNum) const {
    const auto entry = findEntry(pages_, pageNum);
    if (entry == pages_.end()) return std::nullopt;
    return entry->second;
}

void NotePageCache::addNotePage(int pageNum, NotePage page) {
    // Removing an earlier entry for the same number keeps page numbers unique, which findEntry
    // relies on since it returns the first match.
    recycleNotePage(pageNum);
    pages_.emplace_back(pageNum, std::move(page));
    if (pages_.size() < pageLimitBeforeEviction) return;
    // With pages 1, 2 and 3 held, adding 4 gives distances 3, 2, 1 and 0, so only page 1 goes.
    // Adding 6 instead gives 5, 4, 3 and 0, so only page 6 stays. The new page has distance 0 and
    // is never evicted here, and at most five pages can remain.
    std::erase_if(pages_, [pageNum](auto& entry) {
        if (std::abs(entry.first - pageNum) <= keptPageDistance) return false;
        entry.second.dispose();
        return true;
    });
}

void NotePageCache::recycleNotePage(int pageNum) {
    const auto entry = findEntry(pages_, pageNum);
    if (entry == pages_.end()) return;
    entry->second.dispose();
    pages_.erase(entry);
}

SharedLayerImage NotePageCache::getBgStyle(const QString& key) const {
    const auto entry = findEntry(bgStyles_, key);
    return entry == bgStyles_.end() ? nullptr : entry->second;
}

void NotePageCache::addBgStyle(const QString& key, SharedLayerImage record) {
    // Erasing before appending moves a refreshed key to the back, so the front is the style added
    // longest ago. After a, b, c and a again the order is b, c, a, and adding d drops b. Reading
    // through getBgStyle does not change the order.
    if (const auto entry = findEntry(bgStyles_, key); entry != bgStyles_.end()) bgStyles_.erase(entry);
    bgStyles_.emplace_back(key, std::move(record));
    if (bgStyles_.size() > styleLimit) bgStyles_.erase(bgStyles_.begin());
}

void NotePageCache::clear() {
    for (auto& [pageNum, page] : pages_) page.dispose();
    pages_.clear();
    bgStyles_.clear();
    // Counts every clear, even that of an empty cache.
    ++generation_;
}

QList<int> NotePageCache::pageNumbers() const {
    QList<int> numbers;
    for (const auto& entry : pages_) numbers.append(entry.first);
    return numbers;
}

QStringList NotePageCache::styleKeys() const {
    QStringList keys;
    for (const auto& entry : bgStyles_) keys.append(entry.first);
    return keys;
}

}  // namespace iw::note
