#pragma once
// Text boxes of a page: a text-box stroke (kind 5000000 to 5002000) keeps its box in its kind
// text, up to nineteen comma-separated Base64 fields:
//
//   0 link type   1, 2 numbers   3 text   4 box rectangle "x,y,width,height"   5 rectangle
//   6, 7, 8 texts   9 number   10 text size (a real number)   11 first text   12 the box's text
//   13 SHOWTEXT: up to 18 comma-separated numbers   14 line height   15-17 unused
//   18 digest data
//
// Numbers read as atoi and strtof read them (0 or the default for text that holds none), a
// rectangle of fewer than four numbers is (0, 0, 0, 0), and a text field that decodes to
// "none" is empty.

#include "IwProcess/iwgenericsfunction/rect.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <array>
#include <cstdint>
#include <string>

namespace notecore {

// The parsed kind text of a text-box stroke; texts "none" and numbers 0 until parsed.
struct TrailShadowInfo {
    std::int32_t linkType = 0;  // field 0
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::string text3 = "none";
    Rect boxRect;  // field 4
    Rect rect5;
    std::string text6 = "none";
    std::string text7 = "none";
    std::string text8 = "none";
    std::int32_t value9 = 0;
    float textSize = 0.0F;  // field 10
    std::string firstText = "none";
    std::string text = "none";
    std::string showText = "none";  // field 13
    std::int32_t lineHeight = 0;    // field 14
    std::string digestData = "none";  // field 18
    // Set by the tablet's own reader, not by the parse.
    std::int32_t reserved1 = 1;
    std::int32_t reserved2 = 1;
};

// One text box as the text export merges it into the recognised text.
struct TextBoxItem {
    static constexpr std::size_t kShowTextValues = 17;

    float textSize = 0.0F;  // whole part of field 10
    std::string firstText;
    std::string text;
    std::string digestData;
    // SHOWTEXT values 0-2, 3-5 and 6-16 at their defaults.
    std::array<std::int32_t, 3> showText1To3{0, 0, 0};
    std::array<float, 3> showText4To6{0.0F, 0.0F, 1.0F};
    std::array<std::int32_t, 11> showText7To17{0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 255};
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;   // left + width
    std::int32_t bottom = 0;  // top + height
    std::int32_t lineHeight = 0;
    std::int32_t layer = 0;
};

// Parses the stroke's kind text into info. A kind text of "none" leaves info as it is (true,
// logged); one of twenty or more fields is refused (false, logged) and leaves info as it is.
bool parse_trail_shadowinfo(const TrailContainer& trail, TrailShadowInfo& info);

// Fills item from a live text-box stroke: false, logged, for an erased stroke, a stroke of
// another kind, a stroke without kind text ("none": it has no text to merge) or a SHOWTEXT of
// more than eighteen values. item is complete only when true is returned.
bool trailToTextBoxInfo(const TrailContainer& trail, TextBoxItem& item);

}  // namespace notecore
