// Title and outgoing-link records made from the marking strokes of the editing context. Both
// creators share one procedure: read the page, draw the grouped strokes into a picture of the
// page, cut the record's rectangle out of it, and append the RLE cut-out, the record, a footer
// and a tail through one AppendTransaction.

#include "IwProcess/IwDataProcess/iw_data_operation_trail.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iw_lasso_subfunction.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwgenericsfunction/trail_rect_text.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/module_text.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/debug_dump.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace notecore {
namespace {

// Selects the key prefix, the containment test, the log texts and some of the return codes in
// createRecord.
enum class Marking { Title, Link };

// linkItems reads parts by fixed index up to 13, so a shorter list must be refused before it runs.
constexpr std::size_t kLinkInfoParts = 14;

std::string rectLine(const Rect& rect) {
    std::ostringstream text;
    writeRect(text, rect);
    return text.str();
}

std::string rectText(const Rect& rect) { return rectToText(rect.x, rect.y, rect.width, rect.height); }

// Rectangles of the screen in the frame of the page the record belongs to.
class PageTrim {
public:
    // Keeps references, so the context and the page record have to outlive the object.
    PageTrim(const IwCommon& common, const IwPageFeature& page) : common_(common), page_(page) {}
    Rect operator()(const Rect& screenRect) const {
        // Converts from the current device's model and the context's rotation to the model and
        // orientation stored with the page, which may differ from them.
        return screenRectToPageRect(screenRect, common_.rotationType, page_.m_orientation,
                                    machineTypeName(currentGeometry().machineType), page_.m_pagemachinetype,
                                    common_.screenRect);
    }

private:
    const IwCommon& common_;
    const IwPageFeature& page_;
};

// The record's items, given its trimmed rectangle and the offset of its bitmap block.
using RecordItems = std::function<ItemList(const Rect& trimmed, std::int32_t bitmapAt, const PageTrim& trim)>;

// Lets PagePicture release the image on each early return of createRecord; unique_ptr does not
// call it for a null pointer.
struct ImageDestroyer {
    void operator()(CIMAGE* image) const { morvoDestroyImage(image); }
};
using PagePicture = std::unique_ptr<CIMAGE, ImageDestroyer>;

// Owns the buffer that the RLE coder hands out and releases it with std::free. Copying is deleted
// because two owners would free the same buffer twice.
struct RleBytes {
    unsigned char* data = nullptr;
    std::uint64_t length = 0;
    RleBytes() = default;
    RleBytes(const RleBytes&) = delete;
    RleBytes& operator=(const RleBytes&) = delete;
    ~RleBytes() { std::free(data); }
};

// Copies of the context's strokes that the marking stroke groups, in the context's order.
TrailList groupedStrokes(const IwCommon& common, const TrailContainer& stroke, Marking kind) {
    const auto& numbers = stroke.m_controlNums;
    if (kind == Marking::Title) {
        std::string list;
        for (const std::int32_t number : numbers) list += (list.empty() ? "" : ",") + std::to_string(number);
        DEBUGLOG(__FILE__, __LINE__, true, "title control nums", list);
    }
    TrailList grouped;
    for (const TrailContainer& trail : common.trails) {
        // Membership is tested by the stroke's number in the page. With control numbers {7, 3} and
        // context strokes 3, 5, 7 the result is 3, 7. Numbers without a stroke in the context are
        // passed over silently.
        if (std::find(numbers.begin(), numbers.end(), trail.m_trailNumInPage) == numbers.end()) continue;
        if (kind == Marking::Link)
            DEBUGLOG(__FILE__, __LINE__, true, "link control num", std::to_string(trail.m_trailNumInPage));
        grouped.push_back(trail);
    }
    return grouped;
}

// The grouped strokes drawn into the page picture at the offset, the area cut out of it and
// RLE-coded.
bool encodeCut(CIMAGE& picture, TrailList& grouped, const Rect& cut, int offsetX, int offsetY, RleBytes& rle) {
    // Draws into the caller's picture, so the picture holds the strokes afterwards.
    redrawTrails(&picture, grouped, "MAINLAYER", 1, offsetX, offsetY, false);
    // One byte per pixel with no padding between rows, so 100 by 50 takes 5000 bytes.
    std::vector<unsigned char> pixels(std::size_t(cut.width) * std::size_t(cut.height), 255);
    for (int row = 0; row < cut.height; ++row)
        std::memcpy(pixels.data() + std::size_t(row) * std::size_t(cut.width),
                    picture.p + std::size_t(cut.y + row) * std::size_t(picture.lineBytes) + std::size_t(cut.x),
                    std::size_t(cut.width));
    return compresseDataByRLE(pixels.data(), pixels.size(), &rle.data, rle.length);
}

// prefix, then page, y, x, height and width as four digits each, a negative value as 0000.
std::string recordKey(std::string_view prefix, std::int32_t page, const Rect& rect) {
    std::string key(prefix);
    // Page 3 with x 120, y 45, width 800 and height 60 adds 00030045012000600800. Note that y
    // comes before x and height before width. Because negatives become 0000, rectangles at y -5
    // and y -9 that otherwise agree get the same key.
    for (const int value : {page, rect.y, rect.x, rect.height, rect.width})
        key += intToPaddedString(value, NegativeNumber::ClampToZero);
    return key;
}

// Runs the whole procedure for both kinds; makeItems supplies what differs in the record. The
// order in the file is bitmap, record, footer, tail. Until commit succeeds the new blocks are not
// part of the note, and a return before it leaves the context's dirtyPages unchanged.
std::int32_t createRecord(IwCommon& common, const std::string& path, std::int32_t page, const TrailContainer& stroke,
                          Marking kind, const RecordItems& makeItems) {
    const bool title = kind == Marking::Title;
    const Rect screenRect = trailRectFromText(stroke);
    if (title) NOTE_LOG(INFO) << "refund titleRectCV:" << rectLine(screenRect);

    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature pageRecord;
    // The page's strokes are not requested, since the picture is drawn from the context's strokes.
    if (load.fetchIndexFilefeaPagefea(index, feature, pageRecord, page, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << (title ? "fetchIndexFilefeaPagefea error" : "fetchIndex error");
        return title ? 17 : 14;
    }
    // Opening checks the tail and stands at the end; anything left unfinished is cut off again.
    AppendTransaction append(path);
    switch (append.open()) {
    case AppendOpen::Opened:
        break;
    case AppendOpen::OpenFailed:
        NOTE_LOG(ERROR) << "open file failed";
        return 1;
    case AppendOpen::TailFailed:
        NOTE_LOG(ERROR) << "move2FileTail error";
        return 17;
    }
    const std::int32_t orientation = pageRecord.m_orientation;
    const std::string& pageModel = pageRecord.m_pagemachinetype;
    const PageSize pageSize = makePageSize(orientation, pageModel);
    // Sized for the page's own model and orientation, because the trimmed rectangle is in that
    // frame.
    PagePicture picture(
        morvoCreateImage(std::int16_t(pageSize.width), std::int16_t(pageSize.height), std::uint8_t{1}));
    if (!picture || !picture->p) {
        NOTE_LOG(ERROR) << "createCimageInDiffRotationtype error";
        return 11;
    }
    if (!title) NOTE_LOG(INFO) << "refund linkRect:" << rectLine(screenRect);
    // Copies, so drawing them works on this list and not on the context's strokes.
    TrailList grouped = groupedStrokes(common, stroke, kind);

    const PageTrim trim(common, pageRecord);
    const Rect trimmed = trim(screenRect);
    // A title is tested by its trimmed rectangle against the page's orientation, a link by its
    // screen rectangle against the context's rotation.
    const bool inside = title ? checkIfRectContainedInScreenByRotationtype(trimmed, orientation)
                              : checkIfRectContainedInScreenByRotationtype(screenRect, common.rotationType);
    // A rectangle that is not inside is cut at the picture's origin, and the strokes are shifted
    // to meet it. Trimmed to x -40, y 100, 300 by 80, the cut becomes 0, 0, 300 by 80 and the
    // strokes are drawn with offsets 40 and -100.
    Rect cut = inside ? trimmed : Rect{0, 0, trimmed.width, trimmed.height};
    formatRectByRotationType(cut, orientation, pageModel);
    // Checked after the formatting, which may change the size. A negative size would turn into a
    // huge buffer length in encodeCut.
    if (cut.width <= 0 || cut.height <= 0) {
        NOTE_LOG(ERROR) << (title ? "formatRectByRotationType dstRect error" : "formatRectByRotationType error");
        return 5;
    }
    RleBytes rle;
    if (!encodeCut(*picture, grouped, cut, inside ? 0 : -trimmed.x, inside ? 0 : -trimmed.y, rle)) {
        NOTE_LOG(ERROR) << (title ? "compress style data error" : "compress link data error");
        return 10;
    }
    // The picture is no longer needed once the cut-out is coded, so its memory is given back
    // before the writing starts.
    picture.reset();

    // The record is made before anything is written: one it cannot store fails here.
    const auto bitmapAt = std::int32_t(append.startOffset());
    ItemList items = makeItems(trimmed, bitmapAt, trim);
    if (!buildModuleText(items)) {
        NOTE_LOG(ERROR) << "write moudle into file failed";
        return 18;
    }
    IwStream& stream = append.stream();
    if (!writeDataToFile(stream, rle.data, std::size_t(rle.length))) {
        NOTE_LOG(ERROR) << (title ? "write title data into file failed" : "write link data into file failed");
        return 18;
    }
    // Taken between the two writes: this is the offset the footer will list, while the record
    // itself holds bitmapAt.
    const auto recordAt = std::int32_t(std::ftell(stream.get()));
    if (!writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "write moudle into file failed";
        return 18;
    }
    // Worked on as a copy. The context gets the new count only after the commit, so a failed
    // attempt does not count as a save.
    std::int32_t dirtyPages = common.dirtyPages;
    if (index.changeModuleSiteForIndexDirtyPages(common.dirtyFlag, dirtyPages) != 0) {
        NOTE_LOG(ERROR) << "changeModuleSiteForIndexDirtyPages error";
        return 40;
    }
    // Built from the trimmed rectangle and not from cut, which may have been moved to the origin.
    const std::string key =
        recordKey(title ? container::kTitleKeyPrefix : container::kLinkOutKeyPrefix, page, trimmed);
    if (!title) {
        DEBUGLOG(__FILE__, __LINE__, true, "index link key:", key);
        DEBUGLOG(__FILE__, __LINE__, true, "index link site:", std::to_string(recordAt));
    }
    if (index.addIndexModule(key, recordAt) != 0) {
        NOTE_LOG(ERROR) << "addIndexModule error";
        return title ? 18 : 40;
    }
    if (title) DEBUGLOG(__FILE__, __LINE__, true, "title rect", rectText(trimmed));
    // The tail has to name the footer's start, so the position is read before the footer is
    // written.
    const auto footerAt = std::int32_t(std::ftell(stream.get()));
    if (!writeIndexToFile(stream, index, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << "write moduleitem to file failed";
        return 18;
    }
    if (!writeTailStrToFile(stream, footerAt)) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return 18;
    }
    if (!append.commit()) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return 33;
    }
    common.dirtyPages = dirtyPages;
    return 0;
}

// The parts of a link stroke's kind text: "none" as an empty text, every other part decoded.
std::vector<std::string> decodedLinkParts(const TrailContainer& stroke) {
    const Base64Decoder codec;
    // Split before decoding: Base64 has no comma, so a comma inside a decoded text cannot break
    // the list. "none" is tested first because its letters are valid Base64 too. "MA==,none" gives
    // "0" and an empty text.
    std::vector<std::string> parts = splitString(stroke.m_kindInfo, ",");
    for (std::string& part : parts) part = part == "none" ? std::string() : base64Decode(codec, part);
    return parts;
}

ItemList titleItems(const TrailContainer& stroke, const Rect& trimmed, std::int32_t bitmapAt) {
    // The level is read from at most the first four characters of the predicted name, so "12345"
    // gives 1234. A shorter or empty name is allowed.
    const std::string level = stroke.m_recogResult.predictName.substr(0, 4);
    TitleItemTable table = titleFeatureFromValues2();
    // A title has no separate original rectangle, so both rectangle arguments get the trimmed one.
    titleFeatureFromValues(table, 0, leadingIntOrZero(level), rectText(trimmed), rectText(trimmed),
                           std::uint64_t(bitmapAt), "MORVO_RLE", stroke.m_trailType);
    ItemList items;
    titleItemsToList(table, items);
    return items;
}

// Needs at least kLinkInfoParts parts, as they are indexed without a check; createPageLink ensures
// this.
ItemList linkItems(const std::vector<std::string>& parts, const Rect& trimmed, std::int32_t bitmapAt,
                   const PageTrim& trim) {
    const Base64Decoder codec;
    const auto number = [&](std::size_t part) { return leadingIntOrZero(parts[part]); };
    // The parts arrive decoded, so the file, font path and both texts are encoded again for the
    // record. The time stamp, file id and page id are stored as decoded.
    const auto encoded = [&](std::size_t part) { return base64Encode(codec, parts[part]); };
    DEBUGLOG(__FILE__, __LINE__, true, "insert link rect", parts[4]);
    DEBUGLOG(__FILE__, __LINE__, true, "insert link orirect", parts[5]);
    IwLinkFeature link;
    link.LINKTYPE = number(0);
    link.LINKINOUT = number(1);
    link.LINKBITMAP = bitmapAt;
    link.LINKSTYLE = number(2);
    link.LINKTIMESTAMP = parts[3];
    link.LINKRECT = rectText(trimmed);
    // The original rectangle arrives as screen text and goes through the same conversion as the
    // link's own, which keeps both in the page's frame.
    link.LINKRECTORI = rectText(trim(textToRect(parts[5])));
    link.LINKPROTOCAL = "MORVO_RLE";
    link.LINKFILE = encoded(6);
    link.LINKFILEID = parts[7];
    link.PAGEID = parts[8];
    link.OBJPAGE = static_cast<std::uint64_t>(std::int64_t{number(9)});
    link.FONTSIZE = 0;
    link.FONTPATH = encoded(11);
    link.FULLTEXT = encoded(12);
    link.SHOWTEXT = encoded(13);
    link.ANTI = "1";
    link.BOLD = "1";
    link.ITALIC = "0";
    // The template supplies the item list, and applyItem puts this link's values into it.
    LinkItemTable table = linkItemTemplate();
    link.applyItem(table);
    ItemList items;
    linkItemsToList(table, items);
    return items;
}

}  // namespace

std::int32_t IwFileAdd::createPageTitle(IwCommon& common, const std::string& path, std::int32_t page,
                                        const TrailContainer& stroke) {
    return createRecord(common, path, page, stroke, Marking::Title,
                        [&](const Rect& trimmed, std::int32_t bitmapAt, const PageTrim&) {
                            // stroke is captured by reference; that holds because createRecord
                            // calls the function before it returns.
                            return titleItems(stroke, trimmed, bitmapAt);
                        });
}

std::int32_t IwFileAdd::createPageLink(IwCommon& common, const std::string& path, std::int32_t page,
                                       const TrailContainer& stroke) {
    const std::vector<std::string> parts = decodedLinkParts(stroke);
    // Checked before the note is opened, so a link with too few parts returns 5 without touching
    // the file.
    if (parts.size() < kLinkInfoParts) {
        NOTE_LOG(ERROR) << "link info has " << parts.size() << " parts, " << kLinkInfoParts << " needed";
        return 5;
    }
    return createRecord(common, path, page, stroke, Marking::Link,
                        [&](const Rect& trimmed, std::int32_t bitmapAt, const PageTrim& trim) {
                            return linkItems(parts, trimmed, bitmapAt, trim);
                        });
}

}  // namespace notecore
