// The recognition data of a page for the text export: the recognition values stored with the
// page (found by its id), the page's handwriting as point events for a recogniser, its text
// boxes, and a debugging dump of a picture into a raw image.

#include "IwProcess/IwDataProcess/page_trails_load.h"
#include "IwProcess/IwDataProcess/trail_shadow_info.h"
#include "IwProcess/IwFileProcess/IwFileOperation/by_path_readers.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/trail_kinds.h"
#include "adapter/wfile.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_iw/c_results.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

using notecore::argumentText;
using notecore::ExportCall;
using notecore::ExportKind;
using notecore::ExportLines;
using notecore::mallocItems;
using notecore::mallocText;
using notecore::runExport;

namespace {

// Turns a stored page into plain C data for recognition. The value exports find the page by id
// through pageWithId and then read one stored value. The stroke export loads the page's trails,
// filters and scales them in recognitionStrokes, and lets mallocItems build the C list with
// fillTrailInfo; the text box export does the same with fillTextBox. Every fill function has a
// release function that frees the same fields, and the two must change together. The picture dump
// stands apart and writes into an image that the caller owns.
constexpr std::int32_t kDumpWidth = 1404;
constexpr std::int32_t kDumpHeight = 1872;
constexpr std::int32_t kMinimumEvents = 3;

// The page with the id (pageNumber tried first); none after "pageid error".
std::optional<std::int32_t> pageWithId(const std::string& path, const std::string& pageId, std::int32_t pageNumber) {
    // Page 0 means that the id was not found, so real pages have to be numbered from 1. The number
    // passed in is only a first guess, and the page returned can differ from it.
    const std::int32_t page = notecore::IwFileLoad().fetchPageFeatureByPageId(path, pageId, pageNumber);
    if (page != 0) return page;
    NOTE_LOG(ERROR) << "pageid error";
    return std::nullopt;
}

// Recognition kind and second code of a stroke; the first matching row wins.
std::pair<std::int32_t, std::int32_t> recognitionKindOf(const notecore::TrailContainer& trail) {
    // The order of the rows decides. An eraser selection stroke named kFiveStarsName gives {1, 0}
    // and not {12, 4}, because the name is tested first.
    if (trail.penType == notecore::kEraseAreaPen) return {10, 2};
    // The pen test keeps an eraser selection drawn in the eraser line colour out of this row, so
    // that it can still reach {12, 4} below.
    if (trail.penType != notecore::kEraserSelectionPen && trail.penColor == notecore::kEraserLineColor) return {4, 1};
    if (trail.m_recogResult.predictName == notecore::kFiveStarsName) return {1, 0};
    if (trail.penType == notecore::kEraserSelectionPen) return {12, 4};
    return {0, 0};
}

// Whether the stroke is live handwriting of MAINLAYER that a recogniser reads.
bool isRecognisedStroke(const notecore::TrailContainer& trail) {
    // Layer 0 is the main layer; strokes on other layers are never offered to the recogniser.
    if (trail.layer != 0) return false;
    // Selections and the two marker pens are no handwriting.
    if (trail.penType == notecore::kRegionSelectionPen || trail.penType == 5 || trail.penType == 11) return false;
    // Both ends belong to the range: 600 and 604 are left out, 599 and 605 stay in.
    if (trail.m_copy >= 600 && trail.m_copy <= 604) return false;
    if (trail.isTitleTrail() || trail.isLinkTrail()) return false;
    // A negative m_trailStatus marks a stroke that is not live, and a stroke without points has
    // nothing to convert.
    return !trail.m_points.empty() && trail.m_trailStatus >= 0;
}

// Pairs a stroke with its converted points. The trail is only borrowed from the loaded TrailList,
// so that list must outlive this object and must not change meanwhile.
struct RecognitionStroke {
    const notecore::TrailContainer* trail;
    std::vector<notecore::IntPoint> points;  // on the page, at least three
};

// Keeps the page's stroke order and drops what isRecognisedStroke refuses, so the result may be
// shorter than trails, or empty.
std::vector<RecognitionStroke> recognitionStrokes(const notecore::TrailList& trails, const notecore::PageSize& size) {
    std::vector<RecognitionStroke> strokes;
    for (const notecore::TrailContainer& trail : trails) {
        if (!isRecognisedStroke(trail)) continue;
        // The points are scaled to the pixel size of the page, which is why the caller must know
        // orientation and machine type first.
        std::vector<notecore::IntPoint> points = notecore::trailPointsToImage(trail, size.width, size.height, true);
        // The conversion can leave nothing even though the stored stroke had points. This test
        // must stay before the padding, as back() on an empty vector is undefined.
        if (points.empty()) continue;
        // Short strokes are lengthened by repeating their last point: A becomes A A A, and A B
        // becomes A B B. Each stroke then has enough points for a start, a middle and an end
        // event.
        if (points.size() < kMinimumEvents) {
            NOTE_LOG(WARNING) << "trail Point Num less than 3.";
            points.resize(kMinimumEvents, points.back());
        }
        if (notecore::debugDumpEnabled())
            notecore::DEBUGLOG(__FILE__, __LINE__, true, "trailNumInPage", std::to_string(trail.m_trailNumInPage));
        // The loop variable is a reference, so the stored address is that of the element in the
        // list and not of a copy that dies with the loop.
        strokes.push_back({&trail, std::move(points)});
    }
    return strokes;
}

// Fills one list entry with its own copies of the events and the name, so that the finished entry
// no longer depends on the loaded trails.
void fillTrailInfo(TrailInfo& item, const RecognitionStroke& stroke) {
    const notecore::TrailContainer& trail = *stroke.trail;
    const auto count = static_cast<std::int32_t>(stroke.points.size());
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile recognData malloc:" << count;
    // The block comes from calloc because releaseTrailInfo gives it back with free; new would not
    // match that.
    item.events = static_cast<PointerEvent*>(std::calloc(stroke.points.size(), sizeof(PointerEvent)));
    if (item.events == nullptr) throw std::bad_alloc();
    item.eventCount = count;
    for (std::int32_t at = 0; at < count; ++at) {
        // The first event gets phase 0, the last 2 and those between 1, so four points give 0, 1,
        // 1, 2. The minimum of three points guarantees that all three phases occur; a single point
        // would have a start and no end.
        const std::int32_t phase = at == 0 ? 0 : (at == count - 1 ? 2 : 1);
        item.events[at] = {stroke.points[at].x, stroke.points[at].y, phase, -1};
    }
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile intArray";
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile predictName";
    // This one record supplies the predicted name as well as the corner and key points, which are
    // copied as stored and not scaled to the page size here.
    const notecore::RecogResultData& corners = trail.m_recogResult;
    item.name = mallocText(corners.predictName);
    item.upLeftPointX = corners.upLeftPointX;
    item.upLeftPointY = corners.upLeftPointY;
    item.keyPointX = corners.keyPointX;
    item.keyPointY = corners.keyPointY;
    item.downRightPointX = corners.downRightPointX;
    item.downRightPointY = corners.downRightPointY;
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile recognType";
    // std::tie spreads the returned pair over the two fields, so the order here must match the
    // pairs in recognitionKindOf.
    std::tie(item.recognKind, item.secondCode) = recognitionKindOf(trail);
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile recognType1";
    item.trailNum = trail.m_trailNumInPage;
    NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile trails";
}

// Frees exactly what fillTrailInfo allocates. free accepts null, so an entry whose pointers are
// still null can be released too. A new allocated field in TrailInfo needs a line here.
void releaseTrailInfo(TrailInfo& item) {
    std::free(item.name);
    std::free(item.events);
}

// The counterpart of fillTextBox: its three malloc texts are freed, while the showText arrays are
// part of the struct and go with it.
void releaseTextBox(TextBoxInfo& item) {
    std::free(item.firstText);
    std::free(item.text);
    std::free(item.digestData);
}

void fillTextBox(TextBoxInfo& item, const notecore::TextBoxItem& box) {
    item.textSize = box.textSize;
    item.firstText = mallocText(box.firstText);
    item.text = mallocText(box.text);
    item.digestData = mallocText(box.digestData);
    // std::copy does not check the target, so each array in TextBoxInfo needs at least as many
    // elements as its source in TextBoxItem.
    std::copy(box.showText1To3.begin(), box.showText1To3.end(), item.showText1To3);
    std::copy(box.showText4To6.begin(), box.showText4To6.end(), item.showText4To6);
    std::copy(box.showText7To17.begin(), box.showText7To17.end(), item.showText7To17);
    item.left = box.left;
    item.top = box.top;
    item.right = box.right;
    item.bottom = box.bottom;
    item.lineHeight = box.lineHeight;
    item.layer = box.layer;
}

// Tests each pointer before following it, so the order of the conditions matters. The exact size
// is required because writeTrails fills a fixed number of bytes whatever the image says about
// itself.
bool isDumpImage(CIMAGE** image) {
    return image != nullptr && *image != nullptr && (*image)->p != nullptr && (*image)->width == kDumpWidth &&
           (*image)->height == kDumpHeight && (*image)->depth == 1;
}

// Rows 1 to 9 of the written image, each value followed by a comma.
std::string pixelRows(const unsigned char* pixels) {
    std::string text;
    // Starts at index 1404, which skips row 0, and stops before 14040, so 12636 values are
    // written.
    for (std::size_t at = kDumpWidth; at < std::size_t{kDumpWidth} * 10; ++at) {
        text += std::to_string(pixels[at]);
        text += ',';
    }
    return text;
}

}  // namespace

extern "C" {

// An unknown page id gives the text "none", while a known page without a stored language gives an
// empty text. Callers can tell the two apart.
NOTECORE_API char* fetchPageRecognLanguage(const char* filePath, const char* pageId, int32_t pageNumber) {
    return runExport({"fetchPageRecognLanguage", ExportLines::BeginEndTimed, ExportKind::Query}, static_cast<char*>(nullptr), [&] {
        const std::string path = argumentText(filePath);
        const std::optional<std::int32_t> page = pageWithId(path, argumentText(pageId), pageNumber);
        if (!page) return mallocText("none");
        const std::string language = notecore::IwFileLoad().fetchPageRecognLanguageImpl(path, *page);
        NOTE_LOG(INFO) << "fetchPageRecognLanguage RecognLanguage:" << language;
        if (language.empty()) NOTE_LOG(ERROR) << "RecognLanguage empty";
        return mallocText(language);
    });
}

// Logged as fetchRecognStatus. Every failure returns -1, from an empty argument to an unreadable
// page record, and the error line names the cause.
NOTECORE_API int32_t fetchPageRecognStatus(const char* filePath, const char* pageId, int32_t pageNumber) {
    return runExport({"fetchRecognStatus", ExportLines::BeginEnd, ExportKind::Query}, std::int32_t{-1}, [&]() -> std::int32_t {
        const std::string path = argumentText(filePath);
        const std::string id = argumentText(pageId);
        NOTE_LOG(INFO) << "sFilePath:" << path << " sPageId:" << id << " iPageNum:" << pageNumber;
        if (id.empty()) {
            NOTE_LOG(ERROR) << "para sPageId is empty.";
            return -1;
        }
        if (path.empty()) {
            NOTE_LOG(ERROR) << "para sFilePath is empty.";
            return -1;
        }
        notecore::IwFileLoad load;
        if (!load.init_fileload(path)) {
            NOTE_LOG(ERROR) << "init_fileload error.";
            return -1;
        }
        const std::optional<std::int32_t> page = pageWithId(path, id, pageNumber);
        if (!page) return -1;
        notecore::IwPageFeature record;
        // The mask asks for the recognition status alone, so no other field of record should be
        // relied on after this call.
        if (load.fetchPageFeature(record, *page, notecore::PageFeatureMask::only({notecore::PageMaskEntry::RecognStatus})) !=
            0) {
            NOTE_LOG(ERROR) << "fetchPageFeature error." << *page;
            return -1;
        }
        NOTE_LOG(INFO) << "RecognStatus:" << record.m_recognstatus;
        return record.m_recognstatus;
    });
}

// Null stands for an unknown page as well as for a page with no stored text. The text is stored as
// base64 and decoded before it is returned.
NOTECORE_API char* fetchPageRecognText(const char* filePath, const char* pageId, int32_t pageNumber) {
    return runExport({"fetchPageRecognText", ExportLines::BeginEnd, ExportKind::Query}, static_cast<char*>(nullptr), [&]() -> char* {
        const std::string path = argumentText(filePath);
        const std::optional<std::int32_t> page = pageWithId(path, argumentText(pageId), pageNumber);
        if (!page) return nullptr;
        const std::string stored = notecore::IwFileLoad().fetchPageRecognTextImpl(path, *page);
        if (stored.empty()) {
            NOTE_LOG(ERROR) << "recogntext empty";
            return nullptr;
        }
        const std::string decoded = notecore::base64Decode(notecore::Base64Decoder(), stored);
        return mallocText(decoded.c_str());  // up to its first zero byte
    });
}

// Runs in a fixed order: trails, then page and file features, then the page size, and only then
// the point conversion that needs that size. A failure at any step gives the same empty list.
NOTECORE_API GetTrailsList getRecognDataPointerEventWithFile(const char* filePath, int32_t page, bool reduceFlag) {
    return runExport(
        {"getRecognDataPointerEventWithFile", ExportLines::BeginEndTimed}, GetTrailsList{nullptr, 0},
        [&](ExportCall& call) -> GetTrailsList {
            // Only a list with strokes ends with the End line.
            const auto empty = [&call] {
                call.skipEnd();
                return GetTrailsList{nullptr, 0};
            };
            const std::string path = argumentText(filePath);
            NOTE_LOG(INFO) << "sFilePath:" << path << " iPage:" << page << " reduceFlag:" << (reduceFlag ? 1 : 0);
            if (notecore::wfileAccess(path.c_str(), 0) != 0) {
                NOTE_LOG(ERROR) << "file not exist.";
                return empty();
            }
            notecore::IwFileLoad load;
            if (!load.init_fileload(path)) {
                NOTE_LOG(ERROR) << "init_fileload fail";
                return empty();
            }
            // Must stay alive until the result list is built, because the strokes collected below
            // point into it.
            notecore::TrailList trails;
            if (notecore::loadNotePagePath(trails, path, page) != 0) {
                NOTE_LOG(ERROR) << "loadNotePagePath error.";
                return empty();
            }
            NOTE_LOG(INFO) << "load trails num:" << trails.size();
            notecore::IwFileIndexModule index;
            notecore::IwFileFeature feature;
            notecore::IwPageFeature record;
            const auto mask = notecore::PageFeatureMask::only(
                {notecore::PageMaskEntry::Orientation, notecore::PageMaskEntry::PageMachineType});
            if (load.fetchIndexFilefeaPagefea(index, feature, record, page, mask) != 0) {
                NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
                return empty();
            }
            // Orientation comes from the page and the machine type from the file, so both records
            // have to be read before the size is known.
            const notecore::PageSize size =
                notecore::makePageSize(record.m_orientation, feature.normaliseMachineType());
            const std::vector<RecognitionStroke> strokes = recognitionStrokes(trails, size);
            NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile trailVector size:" << strokes.size();
            // A page may hold trails and still end here, when none of them counts as handwriting.
            // Returning early also means that the list built below always has at least one entry.
            if (strokes.empty()) return empty();
            // releaseTrailInfo is handed over beside the fill function so that mallocItems knows
            // how to free what an entry owns.
            GetTrailsList list{mallocItems<TrailInfo>(strokes, fillTrailInfo, releaseTrailInfo),
                               static_cast<std::int32_t>(strokes.size())};
            NOTE_LOG(INFO) << "getRecognDataPointerEventWithFile end";
            return list;
        });
}

// Loads the page's trails, keeps those that convert to a text box, and returns them in page order.
// A page without text boxes gives the same empty list as a failed load; only the failure logs an
// error.
NOTECORE_API TextBoxList getFilePageTextboxInfo(const char* filePath, int32_t page) {
    return runExport({"getFilePageTextboxInfo", ExportLines::BeginEndTimed, ExportKind::Query}, TextBoxList{nullptr, 0},
                     [&](ExportCall& call) -> TextBoxList {
                         const std::string path = argumentText(filePath);
                         NOTE_LOG(INFO) << "getFilePageTextboxInfo parameters: file_path_string:" << path
                                        << " page_num_int:" << page;
                         // Only a list with boxes ends with the End line.
                         const auto empty = [&call] {
                             call.skipEnd();
                             return TextBoxList{nullptr, 0};
                         };
                         notecore::TrailList trails;
                         if (notecore::fetchPageTextBoxInfoImpl(trails, path, page) != 0) {
                             NOTE_LOG(ERROR) << "getFilePageTextboxInfo loadNotePagePath error";
                             return empty();
                         }
                         std::vector<notecore::TextBoxItem> boxes;
                         for (const notecore::TrailContainer& trail : trails) {
                             // A fresh box for each trail keeps values of a refused or moved one
                             // from leaking into the next.
                             notecore::TextBoxItem box;
                             if (notecore::trailToTextBoxInfo(trail, box)) boxes.push_back(std::move(box));
                         }
                         if (boxes.empty()) return empty();
                         TextBoxList list{mallocItems<TextBoxInfo>(boxes, fillTextBox, releaseTextBox),
                                          static_cast<std::int32_t>(boxes.size())};
                         NOTE_LOG(INFO) << "getFilePageTextboxInfo end";
                         return list;
                     });
}

// Reduces 32-bit colours to one grey byte per pixel in an image supplied by the caller; nothing is
// allocated. values must hold 1404 x 1872 entries, 2628288 in all, in the same row order as the
// image.
NOTECORE_API bool writeTrails(const uint32_t* values, CIMAGE** image) {
    return runExport({"writeTrails", ExportLines::None}, false, [&] {
        if (values == nullptr || !isDumpImage(image)) {
            NOTE_LOG(ERROR) << "writeTrails: no 1404 x 1872 one-byte image to write";
            return false;
        }
        unsigned char* pixels = (*image)->p;
        constexpr std::size_t kPixels = std::size_t{kDumpWidth} * kDumpHeight;
        for (std::size_t at = 0; at < kPixels; ++at) {
            const std::uint32_t value = values[at];
            // The weights 30, 59 and 11 apply to the three upper bytes, and the lowest byte is
            // ignored. They add up to 100, so the result never exceeds 255: 0xFFFFFF00 gives 25500
            // / 100 = 255, and 0xFF000000 gives 7650 / 100, cut to 76.
            pixels[at] = static_cast<unsigned char>((30 * (value >> 24) + 59 * ((value >> 16) & 0xFF) +
                                                     11 * ((value >> 8) & 0xFF)) / 100);
        }
        // Logs the bytes just written and not the input, so it has to follow the loop.
        NOTE_DEBUG_LOG() << "writeTrails pixel:" << pixelRows(pixels);
        return true;
    });
}

}  // extern "C"
