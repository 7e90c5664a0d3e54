/*
 * Rebuilds a title stroke's kind text from its geometry. rebuildTitleKindText spans a rectangle
 * over the first two points, has digitizerRectToPage turn it into page pixels, then writes 14
 * encoded fields, mixing the new rectangle and kind number with fields decoded from the old text.
 * The old text is replaced only at the end, because its fields are still needed while the new one
 * is built.
 */
#include "IwProcess/IwFileProcess/iwdatafile/title_stroke_text.h"

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/note_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace notecore {
namespace {

constexpr std::size_t kTypeField = 2;
constexpr std::size_t kRectField = 4;
constexpr std::size_t kOriginalRectField = 5;

std::string rectLogText(const Rect& rect) {
    return "[" + std::to_string(rect.width) + " x " + std::to_string(rect.height) + " from (" +
           std::to_string(rect.x) + ", " + std::to_string(rect.y) + ")]";
}

std::int32_t nearest(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

// The axes swap: digitizer x runs down the page and digitizer y runs from right to left, so width
// comes from height and x is measured back from the last column. With ranges 1871 and 1403 one
// unit is one pixel, and x 100, y 200, width 50, height 300 becomes x 1403 - 300 - 200 = 903, y
// 100, width 300, height 50.
Rect digitizerRectToPage(const Rect& digitizerRect, std::int32_t xRange, std::int32_t yRange) {
    const double lastColumn = kSmallPage.width - 1.0;
    const double lastRow = kSmallPage.height - 1.0;
    const std::int32_t width = nearest(digitizerRect.height * lastColumn / yRange);
    const std::int32_t height = nearest(digitizerRect.width * lastRow / xRange);
    const std::int32_t y = nearest(digitizerRect.x * lastRow / xRange);
    const std::int32_t x = kSmallPage.width - 1 - width - nearest(digitizerRect.y * lastColumn / yRange);
    return {x, y, width, height};
}

void rebuildTitleKindText(TrailContainer& trail) {
    // Both ranges are divisors in digitizerRectToPage, so a zero must be turned away here.
    if (trail.m_points.size() < 2 || trail.maxX == 0 || trail.maxY == 0) {
        NOTE_LOG(WARNING) << "title trail without two points or digitizer range, text kept";
        return;
    }
    const IntPoint first = trail.m_points[0];
    const IntPoint second = trail.m_points[1];
    NOTE_LOG(INFO) << "X0:" << first.x;
    NOTE_LOG(INFO) << "Y0:" << first.y;
    NOTE_LOG(INFO) << "X1:" << second.x;
    NOTE_LOG(INFO) << "Y1:" << second.y;
    // Minimum and absolute difference make the order of the corners irrelevant: (30, 80) and (10,
    // 20) give x 10, y 20, width 20, height 60.
    const Rect spanned{std::min(first.x, second.x), std::min(first.y, second.y), std::abs(second.x - first.x),
                       std::abs(second.y - first.y)};
    NOTE_LOG(INFO) << "RectrUp0:" << rectLogText(spanned);
    NOTE_LOG(INFO) << "RectlUp0:" << rectLogText({});

    const Base64Decoder codec;
    std::vector<std::string> own;
    // A bare "none" is taken as plain text; every other field is Base64 and must be decoded, since
    // all fields are encoded again below.
    for (const std::string& field : splitString(trail.m_kindInfo, ","))
        own.push_back(field == "none" ? field : base64Decode(codec, field));
    // Fills in for texts shorter than 14 fields: with 10 own fields, indexes 10 to 13 become
    // "none". A missing original rectangle takes the one just computed.
    const auto ownOr = [&own](std::size_t index, const std::string& fallback) {
        return index < own.size() ? own[index] : fallback;
    };
    const Rect page = digitizerRectToPage(spanned, trail.maxX, trail.maxY);
    const std::string rectText = rectToText(page.x, page.y, page.width, page.height);

    std::string text;
    for (std::size_t index = 0; index < kTitleTextFields; ++index) {
        std::string field;
        if (index == kTypeField) field = std::to_string(trail.m_trailType);
        else if (index == kRectField) field = rectText;
        else if (index == kOriginalRectField) field = ownOr(index, rectText);
        else field = ownOr(index, "none");
        text += base64Encode(codec, field) + ",";
    }
    trail.m_kindInfo = std::move(text);
}

}  // namespace notecore
