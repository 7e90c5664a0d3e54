/*
 * Builds the JIIX text from the strokes' bounding boxes alone. recognisedJiix sorts the boxes by
 * top edge and cuts them into lines, lineJson cuts each line into words, and wordJson writes a
 * word. Grouping works in the input's own units; the scale factors touch only the boxes written
 * out.
 */
#include "recognition.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace iink::stand_in {
namespace {

struct Box {
    float left, top, right, bottom;

    void extend(const Box& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// The stroke must have at least one event, as front() is undefined otherwise; recognisedJiix drops
// empty ones first.
Box boxOf(const Stroke& stroke) {
    Box box{stroke.front().x, stroke.front().y, stroke.front().x, stroke.front().y};
    for (const auto& event : stroke) box.extend({event.x, event.y, event.x, event.y});
    return box;
}

struct Group {
    Box box;
    int strokes = 0;
};

nlohmann::json wordJson(const Group& word, const std::string& lang, float scaleX, float scaleY) {
    return {{"label", lang + ":" + std::to_string(word.strokes)},
            {"bounding-box",
             {{"x", word.box.left * scaleX},
              {"y", word.box.top * scaleY},
              {"width", (word.box.right - word.box.left) * scaleX},
              {"height", (word.box.bottom - word.box.top) * scaleY}}}};
}

nlohmann::json lineJson(std::vector<Box> strokes, const Box& line, const std::string& lang, float scaleX,
                        float scaleY) {
    std::sort(strokes.begin(), strokes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    const float height = line.bottom - line.top;
    std::vector<Group> words;
    for (const Box& stroke : strokes) {
        // With a line height of 20 and a word ending at x = 50, a stroke starting at 70 still
        // joins and one at 71 starts a new word.
        if (words.empty() || stroke.left - words.back().box.right > height)
            words.push_back({stroke, 1});
        else {
            words.back().box.extend(stroke);
            ++words.back().strokes;
        }
    }
    auto wordList = nlohmann::json::array();
    std::string label;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) {
            wordList.push_back({{"label", " "}});
            label += " ";
        }
        wordList.push_back(wordJson(words[i], lang, scaleX, scaleY));
        label += wordList.back()["label"].get<std::string>();
    }
    return {{"type", "Text"}, {"label", label}, {"words", wordList}};
}

}  // namespace

std::string recognisedJiix(const std::vector<Stroke>& strokes, const std::string& lang, float scaleX, float scaleY) {
    std::vector<Box> boxes;
    for (const auto& stroke : strokes)
        if (!stroke.empty()) boxes.push_back(boxOf(stroke));
    // Sorted by top, a box that starts below the line proves that the later ones do too, so one
    // pass is enough.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });

    auto elements = nlohmann::json::array();
    for (std::size_t first = 0; first < boxes.size();) {
        // The line grows as boxes join: extents 0-10, 8-20 and 15-30 form one line, though the
        // first and third do not overlap. A top equal to the line's bottom still joins.
        Box line = boxes[first];
        std::size_t end = first + 1;
        while (end < boxes.size() && boxes[end].top <= line.bottom) line.extend(boxes[end++]);
        elements.push_back(lineJson({boxes.begin() + first, boxes.begin() + end}, line, lang, scaleX, scaleY));
        first = end;
    }
    return nlohmann::json{{"type", "Raw Content"}, {"elements", elements}}.dump();
}

}  // namespace iink::stand_in
