#pragma once
// The footer index of a note or mark file in memory: its items {key, offset} in the order they
// were read, added or last sorted. It knows nothing of the blocks; it reads the footer block,
// finds, orders and renumbers keys, and keeps the dirty-page generation under DIRTY (the one
// value that is no offset). Lookups take the first item with an equal key.

#include "IwProcess/IwFileProcess/IwFileData/footer_key.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "IwProcess/iwprocessglobal/item_list.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

struct IwFileIndexItem {
    IwFileIndexItem() = default;
    IwFileIndexItem(std::string_view itemKey, std::int32_t itemOffset)
        : key(itemKey), offset(itemOffset), rank(footerRankOf(itemKey)) {}

    FooterKey key;
    std::int32_t offset = 0;
    // Where the key falls in footer order; whoever changes the key works it out again. It
    // follows from the key, so comparisons leave it out.
    FooterRank rank;

    friend bool operator==(const IwFileIndexItem& first, const IwFileIndexItem& second) {
        return first.key.view() == second.key.view() && first.offset == second.offset;
    }
};

// The index split by kind, each list in footer order as (key, offset in decimal).
struct IwIndexByKind {
    ItemList cover, style, page, keyword, title, fileFeature, linkOut, linkIn, dirty, pdfStyleList;
};

// New items of one page-numbered family (KEYWORD_, TITLE_, LINKO_ or LINKI_) for page p, with
// the prefix whose items of pages p and later move one page up to make room.
struct PageFamilyItems {
    std::string_view prefix;
    const ItemList& items;
};

class IwFileIndexModule {
public:
    const std::vector<IwFileIndexItem>& items() const { return items_; }
    void addItem(std::string_view key, std::int32_t offset) {
        if (!container::isWritableKey(key)) keysWritable_ = false;
        items_.emplace_back(key, offset);
    }
    // Whether every key can be written as it stands: false once a key with ':' or '>' was added.
    bool keysWritable() const { return keysWritable_; }

    // Calls visit(item) for each item whose key begins with prefix, in the module's order. In a
    // module in footer order the keys of a TITLE_, KEYWORD_, LINKO_ or LINKI_ prefix stand
    // together and are found by halving; otherwise every key is compared.
    template <typename Visit>
    void forEachItemWithPrefix(std::string_view prefix, Visit visit) const;

    // Orders the items in footer order (the order of sortIndexItems). The items known to be in
    // order are not compared again: a sort after a few items were added only places those.
    void sortItems();

    // Replaces the items with those of the footer block at site of the open file, which it
    // moves but never closes. False, logged, when the block lies outside the file (the items
    // stay) or holds no item (the module ends empty).
    bool setInfoOfModuleIndexFromFile(std::FILE* file, std::int32_t site);

    // The offset of the key; -1 when missing or empty (logged).
    std::int32_t fetchIndexSite(std::string key) const;
    // fetchIndexSite of prefix + n in decimal.
    std::int32_t fetchIndexSiteWithNumber(std::string prefix, int number) const;
    // The offset of prefix + suffix; 0 when missing or the prefix is empty (logged).
    std::int32_t valueOfJoinedKey(std::string prefix, std::string suffix) const;
    // Whether STYLE_ + name is an item; logs its absence.
    bool hasStyle(std::string name) const;
    // The offset of PDFSTYLELIST, 0 when missing.
    std::int32_t hasPdfStyleList() const;
    // Items whose key begins with the prefix; 0 for an empty prefix (logged).
    int countIndexItemsByPrefix(std::string prefix) const;
    int countPages() const;
    // Whether the footer names a block for the page (a PAGE key with an offset above 0).
    bool hasPage(int page) const;
    // The page numbers of the PAGE items, ascending (keys without a page number left out).
    void pagesWithItems(std::vector<int>& pages) const;

    // Views: each sorts the module into footer order first.
    void fetchIndexItemsOfKind(ItemList& items, std::string prefix);
    void sortedKeys(ItemList& items);
    void buildIndex(IwIndexByKind& kinds);

    // Adds the item; a PAGE key in front of an existing page renumbers that page and all after
    // it one up. 24 for an empty key (logged), else 0; the module ends in footer order.
    int addIndexModule(std::string key, std::int32_t offset);
    // Move the KEYWORD_ (TITLE_; LINKI_ for direction 1, else LINKO_) items of pages from page
    // one page up, then add the items as given. Always 0; the module ends in footer order.
    int addKeywordIndexModule(const ItemList& items, int page);
    int addTitleIndexModule(const ItemList& items, int page);
    int addLinkIndexModule(const ItemList& items, int page, int direction);
    // The same for several families at once, in the order given, sorting once: what the calls
    // one family at a time give, at the cost of one sort instead of one per family.
    void addPageFamilyIndexModules(std::span<const PageFamilyItems> families, int page);

    // Sets the offset of the key: 0; 5 when missing; 24 for an empty key (logged).
    int changeModuleSiteForIndexItem(std::string key, std::int32_t offset);
    // Sets the offset of prefix + n: 0; 4 when missing or at offset 0 (logged); 24 for an
    // empty prefix (logged).
    int changeModuleSiteForPage(std::string prefix, int number, std::int32_t offset);
    // With the switch on, counts a new dirty generation and stores it under DIRTY (appended at
    // the end when missing). Always 0.
    int changeModuleSiteForIndexDirtyPages(std::uint8_t dirtyFlag, std::int32_t& dirtyPages);

private:
    bool isOrdered() const { return orderedCount_ >= items_.size(); }
    // The end of the run of items in footer order that starts at the first item and holds the
    // first from items.
    std::size_t orderedEndFrom(std::size_t from) const;
    // The items of the prefix when the module is in footer order and they stand together.
    std::optional<std::span<const IwFileIndexItem>> orderedItemsWithPrefix(std::string_view prefix) const;
    // Each family's items, found by halving, when the module is in footer order and the
    // families' keys fall in groups of their own; the walk over all items would shift these
    // and no other.
    std::optional<std::vector<std::span<IwFileIndexItem>>> familyItems(std::span<const PageFamilyItems> families);
    // The first item with the key, or null.
    const IwFileIndexItem* findItem(std::string_view key) const;
    IwFileIndexItem* findItem(std::string_view key);

    std::vector<IwFileIndexItem> items_;
    // How many leading items are known to be in footer order: set by a sort, kept when items
    // are added at the end or keys renamed in an order-keeping way, cleared when the items are
    // replaced or a change of keys may reorder them.
    std::size_t orderedCount_ = 0;
    // Keys read from a footer text hold neither character, and renumbering writes only digits.
    bool keysWritable_ = true;
};

template <typename Visit>
void IwFileIndexModule::forEachItemWithPrefix(std::string_view prefix, Visit visit) const {
    if (const std::optional<std::span<const IwFileIndexItem>> together = orderedItemsWithPrefix(prefix)) {
        for (const IwFileIndexItem& item : *together) visit(item);
        return;
    }
    for (const IwFileIndexItem& item : items_)
        if (item.key.starts_with(prefix)) visit(item);
}

}  // namespace notecore
