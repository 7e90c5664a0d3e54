#include "IwProcess/IwDataProcess/trail_shadow_info.h"

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "log/note_log.h"

#include <cmath>
#include <vector>

namespace notecore {
namespace {

constexpr std::size_t kMaxKindFields = 19;
constexpr std::size_t kMaxShowTextParts = 18;

// A text field: "none" (also what an empty field decodes to) is the empty text.
std::string textField(std::string decoded) { return decoded == "none" ? std::string() : decoded; }

float realField(const std::string& decoded) { return static_cast<float>(leadingRealOrZero(decoded)); }

// An edge of a rectangle read from a file, wrapping as the tablet's 32-bit sum does.
std::int32_t edge(std::int32_t start, std::int32_t extent) {
    return static_cast<std::int32_t>(std::int64_t{start} + std::int64_t{extent});
}

void storeField(TrailShadowInfo& info, std::size_t position, std::string decoded) {
    switch (position) {
    case 0:
        NOTE_LOG(INFO) << "linktype is " << decoded;
        info.linkType = atoiLike(decoded);
        return;
    case 1: info.value1 = atoiLike(decoded); return;
    case 2: info.value2 = atoiLike(decoded); return;
    case 3: info.text3 = textField(std::move(decoded)); return;
    case 4: info.boxRect = textToRectOrZero(decoded); return;
    case 5: info.rect5 = textToRectOrZero(decoded); return;
    case 6: info.text6 = textField(std::move(decoded)); return;
    case 7: info.text7 = textField(std::move(decoded)); return;
    case 8: info.text8 = textField(std::move(decoded)); return;
    case 9: info.value9 = atoiLike(decoded); return;
    case 10: info.textSize = realField(decoded); return;
    case 11: info.firstText = textField(std::move(decoded)); return;
    case 12: info.text = textField(std::move(decoded)); return;
    case 13: info.showText = textField(std::move(decoded)); return;
    case 14: info.lineHeight = atoiLike(decoded); return;
    case 18:
        NOTE_LOG(INFO) << "digestdata is " << decoded;
        info.digestData = textField(std::move(decoded));
        return;
    default: return;  // 15 to 17 are not used
    }
}

// SHOWTEXT values 0 to 16 over the item's defaults; false for more than eighteen parts.
bool readShowText(const std::string& showText, TextBoxItem& item) {
    const std::vector<std::string> parts = splitString(showText, ",");
    if (parts.size() > kMaxShowTextParts) {
        NOTE_LOG(ERROR) << "wrong SHOWTEXT format";
        return false;
    }
    for (std::size_t at = 0; at < parts.size() && at < TextBoxItem::kShowTextValues; ++at) {
        if (at < 3)
            item.showText1To3[at] = atoiLike(parts[at]);
        else if (at < 6)
            item.showText4To6[at - 3] = realField(parts[at]);
        else
            item.showText7To17[at - 6] = atoiLike(parts[at]);
    }
    return true;
}

}  // namespace

bool parse_trail_shadowinfo(const TrailContainer& trail, TrailShadowInfo& info) {
    if (trail.m_kindInfo == "none") {
        NOTE_STROKE_LOG(WARNING) << "m_linkinfo is none";
        return true;
    }
    NOTE_LOG(INFO) << "parse_trail_shadowinfo m_linkinfo is " << trail.m_kindInfo;
    const std::vector<std::string> parts = splitString(trail.m_kindInfo, ",");
    if (parts.size() > kMaxKindFields) {
        NOTE_LOG(ERROR) << "wrong linkinfo format";
        return false;
    }
    const Base64Decoder codec;
    for (std::size_t position = 0; position < parts.size(); ++position)
        storeField(info, position, base64Decode(codec, parts[position]));
    return true;
}

bool trailToTextBoxInfo(const TrailContainer& trail, TextBoxItem& item) {
    if (trail.m_trailStatus < 0) {
        NOTE_STROKE_LOG(WARNING) << "trail status is NORMAL_STATUS";
        return false;
    }
    if (!isTrailType5M(trail)) {
        NOTE_STROKE_LOG(WARNING) << "trail is not textbox trail";
        return false;
    }
    TrailShadowInfo info;
    parse_trail_shadowinfo(trail, info);  // a refused text goes on with the values as they are
    if (trail.m_kindInfo == "none") return false;
    item.textSize = std::trunc(info.textSize);
    item.firstText = info.firstText;
    item.text = info.text;
    item.digestData = info.digestData;
    item.left = info.boxRect.x;
    item.top = info.boxRect.y;
    item.right = edge(info.boxRect.x, info.boxRect.width);
    item.bottom = edge(info.boxRect.y, info.boxRect.height);
    item.lineHeight = info.lineHeight;
    if (!readShowText(info.showText, item)) return false;
    item.layer = trail.layer;
    return true;
}

}  // namespace notecore
