#include "IwProcess/iwgenericsfunction/list_text_ops.h"

#include "IwProcess/iwgenericsfunction/string_match.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {

void stringListMoveByPrefix(const ItemList& items, ItemList& output, std::string_view prefix) {
    output.clear();
    for (const auto& item : items) {
        if (startsWith(item.first, prefix)) output.push_back(item);
    }
}

void replaceInAllStrings(ItemList& items, std::string_view text, std::size_t position, std::size_t count) {
    for (auto& [key, value] : items) {
        if (position > key.size()) {
            NOTE_LOG(ERROR) << "replaceInAllStrings position " << position << " past key " << key;
            continue;
        }
        key.replace(position, count, text);
    }
}

bool intVectorContains(const std::vector<std::int32_t>& values, std::int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool stringListContains(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool stringListRemoveAll(std::vector<std::string>& texts, std::string_view text) {
    return std::erase(texts, text) > 0;
}

std::string intVectorToText(const TrailContainer& trail) {
    std::string text;
    for (std::int32_t value : trail.m_controlNums) text += std::to_string(value) + ",";
    return text;
}

void setTrailsDrawVersion(TrailList& trails, std::int32_t drawVersion) {
    if (drawVersion != 1 && drawVersion != 3) return;
    for (TrailContainer& trail : trails) {
        trail.m_drawVersion = drawVersion;
        trail.m_renderFlag = 1;
    }
}

}  // namespace notecore
