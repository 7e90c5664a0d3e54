#include "IwProcess/iwgenericsfunction/text_split.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "log/note_log.h"

#include <bitset>
#include <sstream>

namespace notecore {
namespace {

class DelimiterSet {
public:
    explicit DelimiterSet(std::string_view delimiters) {
        for (char delimiter : delimiters) set_.set(static_cast<unsigned char>(delimiter));
    }
    bool contains(char character) const { return set_.test(static_cast<unsigned char>(character)); }

private:
    std::bitset<256> set_;
};

template <typename Pair>
bool hasPair(const std::vector<Pair>& pairs, std::size_t index) {
    if (index < pairs.size()) return true;
    NOTE_LOG(ERROR) << "splitKeyValue index out of range:" << index << " size:" << pairs.size();
    return false;
}

}  // namespace

std::vector<std::string> splitString(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> pieces;
    if (delimiters.empty()) return pieces;
    const DelimiterSet isDelimiter(delimiters);
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!isDelimiter.contains(text[at])) continue;
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

std::vector<std::string_view> splitByStringViews(std::string_view text, std::string_view delimiters) {
    std::vector<std::string_view> pieces;
    if (delimiters.empty()) return pieces;
    const DelimiterSet isDelimiter(delimiters);
    // A single delimiter (the module texts' '>') is searched for a block at a time.
    const auto nextDelimiter = [&](std::size_t from) {
        if (delimiters.size() == 1) return text.find(delimiters.front(), from);
        while (from < text.size() && !isDelimiter.contains(text[from])) ++from;
        return from < text.size() ? from : std::string_view::npos;
    };
    std::size_t start = 0;
    for (std::size_t at = nextDelimiter(0); at != std::string_view::npos; at = nextDelimiter(at + 1)) {
        if (at != start) pieces.push_back(text.substr(start + 1, at - start - 1));
        start = at + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start + 1));
    return pieces;
}

std::vector<std::string> splitByString(std::string_view text, std::string_view delimiters) {
    const std::vector<std::string_view> views = splitByStringViews(text, delimiters);
    return {views.begin(), views.end()};
}

std::pair<std::string_view, std::string_view> keyValueViewsOf(std::string_view item, std::string_view delimiters) {
    // find_first_of tests the delimiters at every byte; one delimiter is searched for directly.
    const std::size_t split = delimiters.size() == 1 ? item.find(delimiters.front()) : item.find_first_of(delimiters);
    if (split == std::string_view::npos) return {item, item};
    return {item.substr(0, split), item.substr(split + 1)};
}

std::pair<std::string, std::string> keyValueOf(std::string_view item, std::string_view delimiters) {
    const auto [key, value] = keyValueViewsOf(item, delimiters);
    return {std::string(key), std::string(value)};
}

void splitKeyValueText(std::string_view item, std::string_view delimiters, std::size_t index,
                       std::vector<std::pair<std::string, std::string>>& pairs) {
    if (!hasPair(pairs, index)) return;
    pairs[index] = keyValueOf(item, delimiters);
}

void splitKeyValue(std::string_view item, std::string_view delimiters, std::size_t index,
                   std::vector<std::pair<std::string, int>>& pairs) {
    if (!hasPair(pairs, index)) return;
    auto [key, value] = keyValueOf(item, delimiters);
    pairs[index] = {std::move(key), leadingIntOrZero(value)};
}

}  // namespace notecore

namespace notecore {

std::string firstWord(const std::string& text) {
    std::istringstream stream(text);
    std::string word;
    stream >> word;
    return word;
}

}  // namespace notecore
