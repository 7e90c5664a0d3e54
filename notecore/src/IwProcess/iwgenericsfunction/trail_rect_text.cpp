/*
 * Gets a rectangle out of a stroke's kind text by cutting the text at its commas, decoding one
 * Base64 field and parsing the numbers in it; the two public functions differ only in the field
 * index, counted from 0.
 */
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/note_log.h"

namespace notecore {
namespace {

constexpr std::size_t kRectField = 4;
constexpr std::size_t kOriginalRectField = 5;
constexpr std::size_t kRectValues = 4;

Rect rectFromKindField(const TrailContainer& trail, std::size_t field) {
    if (!trail.isTitleTrail() && !trail.isLinkTrail()) {
        NOTE_LOG(WARNING) << "neither title trail nor link trail,return (0,0,0,0)";
        return {};
    }
    const std::vector<std::string> fields = splitString(trail.m_kindInfo, ",");
    if (fields.size() <= field) {
        NOTE_LOG(ERROR) << "kind text has " << fields.size() << " fields, no rect field " << field;
        return {};
    }
    const std::string rectText = base64Decode(Base64Decoder(), fields[field]);
    // Counted before parsing, so a short text gives the zero rectangle and a log line. "10,20,30,"
    // counts as 3 values and is refused; more than four values pass.
    const std::size_t values = splitString(rectText, ",").size();
    if (values < kRectValues) {
        NOTE_LOG(ERROR) << "kind text rect field " << field << " has " << values << " values";
        return {};
    }
    return textToRect(rectText);
}

}  // namespace

Rect trailRectFromText(const TrailContainer& trail) { return rectFromKindField(trail, kRectField); }

Rect trailRectOriFromText(const TrailContainer& trail) { return rectFromKindField(trail, kOriginalRectField); }

}  // namespace notecore
