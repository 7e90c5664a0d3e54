#include "IwProcess/iwprocessglobal/footer_order.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"

#include <algorithm>
#include <optional>

namespace notecore {
namespace {

constexpr FooterRank rankIn(FooterGroup group, int page = 0) { return {group, page}; }

// The group whose prefix the key starts with, of those ordered by bytes. Each prefix is compared
// on its own, which lets the compiler compare its few bytes in place: every footer item read is
// ranked here.
std::optional<FooterGroup> prefixGroupOf(std::string_view key) {
    if (key.starts_with(container::kTitleKeyPrefix)) return FooterGroup::Title;
    if (key.starts_with(container::kKeywordKeyPrefix)) return FooterGroup::Keyword;
    if (key.starts_with(container::kLinkOutKeyPrefix)) return FooterGroup::LinkOut;
    if (key.starts_with(container::kLinkInKeyPrefix)) return FooterGroup::LinkIn;
    return std::nullopt;
}

}  // namespace

FooterRank footerRankOf(std::string_view key) {
    if (key.starts_with(container::kPageKeyPrefix)) {
        if (const std::optional<int> page = parseLeadingInt(key.substr(container::kPageKeyPrefix.size())))
            return rankIn(FooterGroup::Page, *page);
        return rankIn(FooterGroup::Other);
    }
    return rankIn(prefixGroupOf(key).value_or(FooterGroup::Other));
}

std::optional<FooterGroup> byteOrderedGroupOfPrefix(std::string_view prefix) { return prefixGroupOf(prefix); }

bool footerKeyLess(std::string_view first, std::string_view second) {
    return footerRankedLess(footerRankOf(first), first, footerRankOf(second), second);
}

void sortIndexItems(ItemList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& first, const auto& second) { return footerKeyLess(first.first, second.first); });
}

}  // namespace notecore
