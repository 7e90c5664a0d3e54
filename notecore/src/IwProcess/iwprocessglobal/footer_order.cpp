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

struct FooterRank {
    FooterGroup group = FooterGroup::Other;
    int page = 0;  // PAGE group only
};

FooterRank rankOf(std::string_view key) {
    if (key.starts_with(container::kPageKeyPrefix)) {
        if (const std::optional<int> page = parseLeadingInt(key.substr(container::kPageKeyPrefix.size())))
            return {FooterGroup::Page, *page};
        return {};
    }
    for (const auto& [prefix, group] : kPrefixGroups)
        if (key.starts_with(prefix)) return {group, 0};
    return {};
}

}  // namespace

bool footerKeyLess(std::string_view first, std::string_view second) {
    const FooterRank a = rankOf(first);
    const FooterRank b = rankOf(second);
    if (a.group != b.group) return a.group < b.group;
    if (a.group == FooterGroup::Page) return a.page < b.page;
    return first < second;  // char_traits<char> compares bytes as unsigned
}

void sortIndexItems(ItemList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& first, const auto& second) { return footerKeyLess(first.first, second.first); });
}

}  // namespace notecore
