/*
 * Ranks footer keys and sorts footer items by those ranks. A key is first tried as a page key,
 * then by the byte-ordered prefixes, and falls into the last group when neither claims it. The
 * comparison and the sort both rest on that rank.
 */
#include "IwProcess/iwprocessglobal/footer_order.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace notecore {
namespace {

constexpr FooterRank rankIn(FooterGroup group, int page = 0) { return {group, page}; }

}  // namespace

// Every footer item read is ranked here, so the first byte picks the one prefix to compare.
std::optional<FooterGroup> byteOrderedGroupOfPrefix(std::string_view key) {
    using namespace container;
    const auto startsWith = [key](std::string_view prefix) {
        return key.size() >= prefix.size() && std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
    };
    // Both link prefixes share one case label below, so they must begin with the same byte;
    // otherwise LINKI_ keys would reach the default and lose their group.
    static_assert(kLinkOutKeyPrefix.front() == kLinkInKeyPrefix.front());
    switch (key.empty() ? '\0' : key.front()) {
    case kTitleKeyPrefix.front(): return startsWith(kTitleKeyPrefix) ? std::optional(FooterGroup::Title) : std::nullopt;
    case kKeywordKeyPrefix.front():
        return startsWith(kKeywordKeyPrefix) ? std::optional(FooterGroup::Keyword) : std::nullopt;
    case kLinkOutKeyPrefix.front():
        if (startsWith(kLinkOutKeyPrefix)) return FooterGroup::LinkOut;
        return startsWith(kLinkInKeyPrefix) ? std::optional(FooterGroup::LinkIn) : std::nullopt;
    default: return std::nullopt;
    }
}

FooterRank footerRankOf(std::string_view key) {
    if (key.starts_with(container::kPageKeyPrefix)) {
        // The number decides, not its digits: page 2 goes before page 10, although "10" comes
        // first by bytes.
        if (const std::optional<int> page = parseLeadingInt(key.substr(container::kPageKeyPrefix.size())))
            return rankIn(FooterGroup::Page, *page);
        return rankIn(FooterGroup::Other);
    }
    return rankIn(byteOrderedGroupOfPrefix(key).value_or(FooterGroup::Other));
}

bool footerKeyLess(std::string_view first, std::string_view second) {
    return footerRankedLess(footerRankOf(first), first, footerRankOf(second), second);
}

void sortIndexItems(ItemList& items) {
    // Two PAGE keys with the same number compare equal whatever follows the number, so a stable
    // sort is what keeps their list order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& first, const auto& second) { return footerKeyLess(first.first, second.first); });
}

}  // namespace notecore
