#include "IwProcess/iwprocessglobal/footer_order.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"

#include <algorithm>
#include <array>
#include <optional>

namespace notecore {
namespace {

// The groups in writing order; a key joins the first whose prefix it starts with.
enum class FooterGroup { Page, Title, Keyword, LinkOut, LinkIn, Other };

constexpr std::array<std::pair<std::string_view, FooterGroup>, 4> kPrefixGroups = {{
    {container::kTitleKeyPrefix, FooterGroup::Title},
    {container::kKeywordKeyPrefix, FooterGroup::Keyword},
    {container::kLinkOutKeyPrefix, FooterGroup::LinkOut},
    {container::kLinkInKeyPrefix, FooterGroup::LinkIn},
}};

constexpr FooterRank rankIn(FooterGroup group, int page = 0) { return {static_cast<int>(group), page}; }

}  // namespace

FooterRank footerRankOf(std::string_view key) {
    // The first byte rules out most prefixes without comparing the rest.
    const auto startsWith = [key](std::string_view prefix) {
        return !key.empty() && key.front() == prefix.front() && key.starts_with(prefix);
    };
    if (startsWith(container::kPageKeyPrefix)) {
        if (const std::optional<int> page = parseLeadingInt(key.substr(container::kPageKeyPrefix.size())))
            return rankIn(FooterGroup::Page, *page);
        return rankIn(FooterGroup::Other);
    }
    for (const auto& [prefix, group] : kPrefixGroups)
        if (startsWith(prefix)) return rankIn(group);
    return rankIn(FooterGroup::Other);
}

bool footerRankedLess(const FooterRank& a, std::string_view first, const FooterRank& b, std::string_view second) {
    if (a.group != b.group) return a.group < b.group;
    if (a.group == static_cast<int>(FooterGroup::Page)) return a.page < b.page;
    return first < second;  // char_traits<char> compares bytes as unsigned
}

bool footerKeyLess(std::string_view first, std::string_view second) {
    return footerRankedLess(footerRankOf(first), first, footerRankOf(second), second);
}

void sortIndexItems(ItemList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& first, const auto& second) { return footerKeyLess(first.first, second.first); });
}

}  // namespace notecore
