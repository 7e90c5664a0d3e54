/*
 * Converts the kind text, points and colours of single strokes to the newer form. Both text
 * conversions decode the whole kind text into fields, change the fields and encode them again.
 * widenKindText turns 10 fields into 14, and upgradeTitleText touches only titles that have at
 * least 14, so a narrow title must be widened before upgradeTrailColor can renumber its style.
 */
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "log/note_log.h"

namespace notecore {
namespace {

constexpr std::size_t kTypeField = 2;
// The texts the widening appends as fields 11 to 14.
const std::vector<std::string> kAddedFields = {"0", "none", "none", "none"};

// Replaces the points together with their per-point lists, so that all four keep the same length.
void setOutline(TrailContainer& trail, const std::vector<IntPoint>& points) {
    trail.m_points = points;
    trail.pressures.assign(points.size(), 0);
    trail.angles.assign(points.size(), AnglePair{});
    trail.flagDraw.assign(points.size(), true);
}

}  // namespace

std::vector<std::string> decodeKindFields(const std::string& kindText) {
    const Base64Decoder codec;
    std::vector<std::string> fields;
    for (const std::string& field : splitString(kindText, ","))
        fields.push_back(field.empty() || field == "none" ? std::string() : base64Decode(codec, field));
    return fields;
}

// The closing "," adds no field when the text is read back, because splitString drops an empty
// rest. Fields past count are lost.
std::string encodeKindFields(const std::vector<std::string>& fields, std::size_t count) {
    const Base64Decoder codec;
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += (index < fields.size() ? base64Encode(codec, fields[index]) : std::string()) + ",";
    return text;
}

KindTextWidening widenKindText(TrailContainer& trail) {
    const bool isTitle = trail.isTitleTrail();
    if (!isTitle && !trail.isLinkTrail()) return KindTextWidening::NotAnnotation;
    std::vector<std::string> fields = decodeKindFields(trail.m_kindInfo);
    if (fields.size() == kWideKindFields) return KindTextWidening::AlreadyWide;
    if (fields.size() != kNarrowKindFields) {
        NOTE_LOG(ERROR) << "decodeShadowInfo size error:" << fields.size();
        return KindTextWidening::WrongFieldCount;
    }
    fields.insert(fields.end(), kAddedFields.begin(), kAddedFields.end());
    trail.m_kindInfo = encodeKindFields(fields, kWideKindFields);

    // Reads the rectangle from the text just written; the new fields went in at the end, so its
    // index is unchanged. A rectangle that can't be read comes back as zeros, and the stroke still
    // counts as widened.
    const Rect d = mapRectToDigitizer(trailRectFromText(trail), trail.maxX, trail.maxY, kRotation0,
                                          machineTypeName(kMachineIbis));
    if (isTitle) {
        setOutline(trail, {{d.x, d.y}, {d.x + d.width, d.y + d.height}});
    } else {
        const IntPoint far{d.x + d.width, d.y + d.height};
        // For a rectangle at (10, 20) of 30 by 40 the points are (40, 60), (40, 20), (10, 20),
        // (10, 60) and (40, 60) again, which closes the outline.
        setOutline(trail, {far, {d.x + d.width, d.y}, {d.x, d.y}, {d.x, d.y + d.height}, far});
    }
    trail.m_renderFlag = 1;
    return KindTextWidening::Widened;
}

void TrailContainer::upgradeTitleText() {
    if (!isTitleTrail()) return;
    std::vector<std::string> fields = decodeKindFields(m_kindInfo);
    if (fields.size() < kWideKindFields) {
        NOTE_LOG(WARNING) << "title trail text has " << fields.size() << " fields, left as it is";
        return;
    }
    // The style is held twice, in the stroke and in its text, so both change together: 1048254
    // becomes 1157254 in each. The early return above leaves both untouched.
    m_trailType = upgradedTitleStyle(m_trailType);
    fields[kTypeField] = std::to_string(m_trailType);
    m_kindInfo = encodeKindFields(fields, kWideKindFields);
}

void upgradeTrailColor(TrailContainer& trail) {
    trail.m_renderFlag = 1;
    trail.m_drawVersion = 1;
    trail.convertColorForVersion();
    trail.upgradeTitleText();
}

}  // namespace notecore
