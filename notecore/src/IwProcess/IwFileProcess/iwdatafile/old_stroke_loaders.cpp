/*
 * Loads old stroke blocks through one shared path, loadOldStrokeBlock, which each public loader
 * steers with a LayoutReading record. The shared path opens the file, checks the offset against
 * the file's size, has readRecords decode the strokes into a local list, closes the file and only
 * then appends to the caller's list. The record's hooks act at three points: on each decoded
 * stroke, on the whole list before the close, and on it after a good close. Only the middle hook
 * can end the load with a code of its own.
 */
#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_loaders.h"

#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_passes.h"
#include "IwProcess/IwFileProcess/iwdatafile/title_stroke_text.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "log/note_log.h"

#include <ctime>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

namespace notecore {
namespace {

using log::ErrmsgLabel;

enum class BlockForm {
    CountFirst,   // form A
    LengthFirst,  // form B
};

using RecordReader = std::int32_t (*)(const unsigned char*, std::int32_t, TrailContainer&);

// How one layout is read and shaped.
struct LayoutReading {
    // These defaults fit the later layouts, so only the 0001 and 0002 loaders name a form. The
    // reader has no usable default: each loader must set it, as readRecords calls it without a
    // test.
    BlockForm form = BlockForm::LengthFirst;
    RecordReader reader = nullptr;
    std::string_view readerFailure;
    std::string_view zeroOffsetLine = "pathSite  is 0";
    // The 011 loader's own lines for a failed open and a failed seek to the block.
    bool namesOpenAndSeek = false;
    // Applied to each decoded stroke, given the strokes kept so far; false drops it.
    std::function<bool(TrailContainer&, const TrailList&)> perRecord{};
    // Runs while the file is still open; a code other than 0 ends the load with it.
    std::function<std::int32_t(TrailList&)> beforeClose{};
    // Runs after a good close.
    std::function<void(TrailList&)> afterClose{};
    // The layout stores no stroke numbers: the strokes are numbered as new ones, after those
    // the output already holds.
    bool numbersStrokes = false;
};

constexpr std::int64_t kWord = container::kLengthWordSize;

// Reads the records of the block at the stream's position; remaining is what the file holds
// from there. 0, 11, 17 or 46.
std::int32_t readRecords(std::FILE* file, std::int64_t remaining, const LayoutReading& reading, TrailList& trails) {
    // The block length is read to move past it; the limits below come from the file's size
    // instead.
    std::int32_t declared = 0;
    if (reading.form == BlockForm::LengthFirst) {
        if (!readWordOrLog(file, declared, "read totalpath tmpTrailsLen error-----errno:")) return 17;
        remaining -= kWord;
    }
    // With 4-byte words, a form B block at offset 40 of a 100-byte file starts with 60 bytes
    // remaining, and 52 after its two words, so a count of 13 passes and 14 gives 17. The product
    // is taken in 64 bits and cannot overflow.
    std::int32_t recordCount = 0;
    if (!readWordOrLog(file, recordCount, "read totalpath trailsize error-----errno:")) return 17;
    remaining -= kWord;
    // Each record needs at least its length word: a count the file cannot hold sizes nothing.
    if (recordCount < 0 || std::int64_t{recordCount} * kWord > remaining) {
        NOTE_LOG(ERROR) << "totalpath trailsize out of range:" << recordCount;
        return 17;
    }
    // One buffer serves all records; assign refills it with zeros for each.
    std::vector<unsigned char> record;
    for (std::int32_t index = 0; index < recordCount; ++index) {
        std::int32_t length = 0;
        if (!readWordOrLog(file, length, "read trail len error-----errno:")) return 17;
        remaining -= kWord;
        // Tested before the buffer is sized, so a damaged length cannot ask for more memory than
        // the file has bytes left.
        if (length < 0 || length > remaining) {
            NOTE_LOG(ERROR) << "trail len out of range:" << length;
            return 17;
        }
        try {
            // The extra byte leaves a zero after the record and keeps the buffer non-empty for a
            // record of length 0. The reader is told the length without it.
            record.assign(static_cast<std::size_t>(length) + 1, 0);
        } catch (const std::bad_alloc&) {
            NOTE_LOG(ERROR) << "malloc failed";
            return 11;
        }
        if (!readOrLog(file, record.data(), static_cast<std::size_t>(length), "read trail data error-----errno:",
                       ErrmsgLabel::Comma))
            return 17;
        remaining -= length;
        TrailContainer trail;
        // Whatever code the reader gives, a rejected record ends the whole load with 46; it is not
        // skipped.
        if (reading.reader(record.data(), length, trail) != 0) {
            NOTE_LOG(ERROR) << reading.readerFailure;
            return 46;
        }
        // A dropped stroke has already been read and deducted from remaining, so the next record
        // starts at the right place. The hook sees only the strokes kept before this one.
        if (reading.perRecord && !reading.perRecord(trail, trails)) continue;
        trails.push_back(std::move(trail));
    }
    return 0;
}

// A failed close takes precedence over the earlier result: a block that gave 17 comes out as 25
// when the close fails too.
std::int32_t closeAfter(IwStream& stream, std::int32_t result) {
    if (iwfclose(stream, kCloseOnly)) return result;
    NOTE_LOG(ERROR) << "fclose error";
    return 25;
}

// Strokes collect in a local list, and nothing reaches output or count until the file is closed
// without error.
std::int32_t loadOldStrokeBlock(const std::string& path, std::int32_t offset, const LayoutReading& reading,
                                TrailList& output, std::int32_t& count) {
    // Offset 0 means the page has no block: the load succeeds without opening the file, and output
    // and count stay as they are.
    if (offset == 0) {
        NOTE_LOG(INFO) << reading.zeroOffsetLine;
        return 0;
    }
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) {
        if (reading.namesOpenAndSeek) NOTE_LOG(ERROR) << "file open error";
        return 1;
    }
    const std::optional<std::int64_t> size = fileSizeOrLog(stream.get(), "fseek failed-----errno:", ErrmsgLabel::Plain);
    if (!size) return closeAfter(stream, 38);
    const std::int64_t fileSize = *size;
    // At least one word must fit at the offset. With 4-byte words and a 100-byte file, offset 96
    // passes and 97 gives 17.
    if (offset < 0 || fileSize < std::int64_t{offset} + kWord) {
        NOTE_LOG(ERROR) << "totalpath site error";
        return closeAfter(stream, 17);
    }
    if (std::fseek(stream.get(), offset, SEEK_SET) != 0) {
        if (reading.namesOpenAndSeek) NOTE_LOG(ERROR) << "fseek error";
        else NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
        return closeAfter(stream, 38);
    }
    TrailList trails;
    std::int32_t result = readRecords(stream.get(), fileSize - offset, reading, trails);
    // Runs only on a complete read. A code it returns still goes through closeAfter, so the file
    // is closed on a stop as well.
    if (result == 0 && reading.beforeClose) result = reading.beforeClose(trails);
    result = closeAfter(stream, result);
    if (result != 0) return result;
    if (reading.afterClose) reading.afterClose(trails);
    // Taken before anything is appended: if the largest number in output is 7, the new strokes get
    // 8, 9 and so on. Numbering comes after all the passes, so strokes they removed leave no gaps.
    std::int32_t number = nextTrailNumber(output);
    for (TrailContainer& trail : trails) {
        if (reading.numbersStrokes) trail.m_trailNumInPage = number++;
        output.push_back(std::move(trail));
    }
    // The count covers the whole list, not just this block: 5 strokes added to 10 give 15.
    count = static_cast<std::int32_t>(output.size());
    return 0;
}

void hideAndCompact(TrailList& trails) {
    if (!trails.empty()) hideGroupOpeningWhiteTrails(trails);
    compactTrails(trails);
}

// hideAndCompact with the hiding pass's processor time logged.
void hideTimedAndCompact(TrailList& trails) {
    if (trails.empty()) return;
    const std::clock_t start = std::clock();
    hideGroupOpeningWhiteTrails(trails);
    // Clock ticks divided by 1000 are milliseconds where CLOCKS_PER_SEC is 1,000,000, as POSIX
    // sets it.
    NOTE_LOG(INFO) << "reduce erase time:" << static_cast<double>(std::clock() - start) / 1000.0;
    compactTrails(trails);
}

// Returns true for every stroke, since false would make readRecords drop it.
bool convertColourAndKeep(TrailContainer& trail, const TrailList&) {
    convertOldColourCodes(trail);
    return true;
}

bool toMarkerColourAndKeep(TrailContainer& trail, const TrailList&) {
    trail.toMarkerColor();
    return true;
}

// Shared by three loaders that differ at most in the failure line. It has no hook around the
// close, so every decoded stroke is appended, with no hiding or compacting.
LayoutReading markerLayout(std::string_view readerFailure) {
    return {.reader = data2Trail, .readerFailure = readerFailure, .perRecord = toMarkerColourAndKeep};
}

}  // namespace

// The colour conversion and the layer are applied as each stroke is decoded; the white-over pass
// then works on the complete list, followed by hiding, compacting and numbering.
std::int32_t loadTotalPath_0001(IwCommon& common, std::string path, std::int32_t offset, std::int32_t layer,
                                TrailList& trails, std::int32_t& count) {
    // Logs each time it finds a stop request, and does not clear the flag.
    const auto stopped = [&common] {
        if (!upgradeStopRequested(common)) return false;
        NOTE_LOG(ERROR) << "user stop file update at this time";
        return true;
    };
    const LayoutReading reading{
        .form = BlockForm::CountFirst,
        .reader = data2Trail_0001,
        .readerFailure = "data2Trail_0001 error",
        .zeroOffsetLine = "pathSite is 0",
        .perRecord =
            [layer](TrailContainer& trail, const TrailList&) {
                convertOldColourCodes(trail);
                trail.layer = layer;
                return true;
            },
        .beforeClose =
            [&stopped](TrailList& page) {
                // Tested once before the white-over pass, which also gets the test to poll while
                // it runs. Either way 52 ends the load, and the caller's list is unchanged.
                if (stopped()) return 52;
                TrailList shaped;
                const WhiteOverRules rules{.fiveStar = MainLayerFiveStar::Thicken, .stopRequested = stopped};
                if (!appendAfterWhiteOver(std::move(page), shaped, rules)) return 52;
                page = std::move(shaped);
                return 0;
            },
        .afterClose = hideAndCompact,
        .numbersStrokes = true,
    };
    return loadOldStrokeBlock(path, offset, reading, trails, count);
}

std::int32_t loadTotalPath_0002(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    const LayoutReading reading{
        .form = BlockForm::CountFirst,
        .reader = data2Trail_0002,
        .readerFailure = "data2Trail_0002 error",
        .perRecord = convertColourAndKeep,
        .beforeClose =
            [](TrailList& page) {
                // The page is split into its old layers, and each is shaped and appended in turn
                // to a fresh list. The page has been moved from by then, so it must be assigned
                // again before the hook returns.
                TrailList shaped;
                std::int32_t shapedCount = 0;
                for (TrailList& layerTrails : splitOldLayers(std::move(page)))
                    appendLayerTrails(std::move(layerTrails), shaped, shapedCount);
                page = std::move(shaped);
                return 0;
            },
        .afterClose = hideTimedAndCompact,
    };
    return loadOldStrokeBlock(path, offset, reading, trails, count);
}

std::int32_t loadTotalPath_016(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    const LayoutReading reading{
        .reader = data2Trail_016,
        .readerFailure = "data2Trail_016 error",
        .perRecord =
            [](TrailContainer& trail, const TrailList&) {
                // The drop test comes first, so it sees the stroke as decoded, before its colour
                // codes are converted.
                if (isDroppedWhileReading(trail)) return false;
                convertOldColourCodes(trail);
                return true;
            },
        .afterClose = hideTimedAndCompact,
    };
    return loadOldStrokeBlock(path, offset, reading, trails, count);
}

// Uses the same record reader as the marker loaders but leaves colours alone and hides and
// compacts after the close.
std::int32_t loadTotalPath_007(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    const LayoutReading reading{
        .reader = data2Trail, .readerFailure = "data2Trail_007 error", .afterClose = hideTimedAndCompact};
    return loadOldStrokeBlock(path, offset, reading, trails, count);
}

// Does the same as loadTotalPath_007b, down to the failure line.
std::int32_t loadTotalPath_007Marker(std::string path, std::int32_t offset, TrailList& trails,
                                     std::int32_t& count) {
    return loadOldStrokeBlock(path, offset, markerLayout("data2Trail_007 error"), trails, count);
}

std::int32_t loadTotalPath_007b(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    return loadOldStrokeBlock(path, offset, markerLayout("data2Trail_007 error"), trails, count);
}

std::int32_t loadTotalPath_010(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    return loadOldStrokeBlock(path, offset, markerLayout("data2Trail_010 error"), trails, count);
}

// Title strokes are changed one by one while reading; no pass runs over the finished list.
std::int32_t loadTotalPath(std::string path, std::int32_t offset, TrailList& trails, std::int32_t& count) {
    const LayoutReading reading{
        .reader = data2Trail,
        .readerFailure = "data2Trail error",
        .namesOpenAndSeek = true,
        .perRecord =
            [](TrailContainer& trail, const TrailList&) {
                if (trail.isTitleTrail()) rebuildTitleKindText(trail);
                return true;
            },
    };
    return loadOldStrokeBlock(path, offset, reading, trails, count);
}

}  // namespace notecore
