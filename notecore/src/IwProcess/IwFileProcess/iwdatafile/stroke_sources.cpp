/*
 * Maps a file version to the loader and conversion for its stroke layout. strokeSourceForVersion
 * picks a row of a constant table, and loadPageStrokes runs that row's loader, then converts just
 * the strokes it added. Older layouts use a loader of their own, while the newest three rows share
 * loadCurrentTotalPath, which reads a block and hands it to the TOTALPATH decoder. Results are
 * step codes, 0 meaning success, and are passed up unchanged.
 */
#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"

#include "IwProcess/IwFileProcess/iwdatafile/old_stroke_loaders.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"
#include "log/note_log.h"

#include <array>
#include <new>
#include <vector>

namespace notecore {
namespace {

// The loader is a template argument, so each instantiation is a plain function whose address fits
// StrokeSource::load; the unused IwCommon is dropped here.
template <std::int32_t (*Loader)(std::string, std::int32_t, TrailList&, std::int32_t&)>
std::int32_t withoutContext(IwCommon&, const std::string& path, std::int32_t offset, TrailList& trails,
                            std::int32_t& count) {
    return Loader(path, offset, trails, count);
}

std::int32_t mainLayer0001(IwCommon& common, const std::string& path, std::int32_t offset, TrailList& trails,
                           std::int32_t& count) {
    return loadTotalPath_0001(common, path, offset, 0, trails, count);
}

std::int32_t currentLayout(IwCommon&, const std::string& path, std::int32_t offset, TrailList& trails,
                           std::int32_t& count) {
    return loadCurrentTotalPath(path, offset, trails, count);
}

// 20220013 title and link strokes of 10 kind-text fields are widened; those of 14 stay, and any
// other count is a stroke that cannot be carried (13).
std::int32_t widenedFor20230014(TrailContainer& trail) {
    return widenKindText(trail) == KindTextWidening::WrongFieldCount ? 13 : 0;
}

std::int32_t coloursFor20230015(TrailContainer& trail) {
    upgradeTrailColor(trail);
    return 0;
}

// Rows must stay in ascending order of firstVersion, because the lookup keeps the last row that
// matches. A row that names no conversion leaves convert null, and its strokes stay as loaded.
const std::array<StrokeSource, 11> kStrokeSources = {{
    {"", "loadTotalPath_0001", mainLayer0001, data2Trail_0001},
    {"IW_FILE_VER_20200002", "loadTotalPath_0002", withoutContext<loadTotalPath_0002>, data2Trail_0002},
    {"IW_FILE_VER_20200003", "loadTotalPath_016", withoutContext<loadTotalPath_016>, data2Trail_016},
    {"IW_FILE_VER_20200007", "loadTotalPath_007", withoutContext<loadTotalPath_007>, data2Trail},
    {"IW_FILE_VER_20200008", "loadTotalPath_007Marker", withoutContext<loadTotalPath_007Marker>, data2Trail},
    {"IW_FILE_VER_20210009", "loadTotalPath_007b", withoutContext<loadTotalPath_007b>, data2Trail},
    {"IW_FILE_VER_20210010", "loadTotalPath_010", withoutContext<loadTotalPath_010>, data2Trail},
    {"IW_FILE_VER_20220011", "loadTotalPath", withoutContext<loadTotalPath>, data2Trail},
    {"IW_FILE_VER_20220013", "decodeTotalPathBlock", currentLayout, data2Trail, widenedFor20230014},
    {"IW_FILE_VER_20230014", "decodeTotalPathBlock", currentLayout, data2Trail, coloursFor20230015},
    {"IW_FILE_VER_20230015", "decodeTotalPathBlock", currentLayout, data2Trail},
}};

}  // namespace

const StrokeSource& strokeSourceForVersion(std::string_view version) {
    // The first row is the starting choice, so there is a result even when no later row matches.
    // For IW_FILE_VER_20220012 the choice moves up to the 20220011 row and stays there, since
    // 20220013 is later than the version asked for.
    const StrokeSource* chosen = &kStrokeSources.front();
    for (const StrokeSource& source : kStrokeSources) {
        if (compareFileVersions(source.firstVersion, version) <= 0) chosen = &source;
    }
    return *chosen;
}

std::int32_t loadPageStrokes(const StrokeSource& source, IwCommon& common, const std::string& path, std::int32_t offset,
                             TrailList& trails, std::int32_t& count) {
    // Strokes already in the list may have been converted by an earlier call, so conversion starts
    // after them: with 5 held and 3 loaded, indexes 5 to 7 are converted.
    const std::size_t before = trails.size();
    if (const std::int32_t result = source.load(common, path, offset, trails, count); result != 0) return result;
    if (!source.convert) return 0;
    for (std::size_t index = before; index < trails.size(); ++index) {
        if (const std::int32_t result = source.convert(trails[index]); result != 0) return result;
    }
    return 0;
}

std::int32_t loadCurrentTotalPath(const std::string& path, std::int32_t offset, TrailList& trails,
                                  std::int32_t& count) {
    // Offset 0 stands for no stroke block; trails and count are both left as they were.
    if (offset == 0) return 0;
    std::uint64_t length = 0;
    if (!readLenFromFile(path.c_str(), offset, length)) return 17;
    std::vector<unsigned char> payload;
    try {
        payload.resize(length);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return 11;
    }
    if (!readDataFromFile(path.c_str(), offset, payload.data(), payload.size())) return 17;
    // Decoding into a separate list keeps the caller's strokes untouched when a record is
    // rejected.
    TrailList decoded;
    if (!decodeTotalPathBlock(payload.data(), payload.size(), decoded)) return 46;
    if (trails.empty()) {
        trails = std::move(decoded);
    } else {
        for (TrailContainer& trail : decoded) trails.push_back(std::move(trail));
    }
    // The count covers the whole list, not just this block: 5 strokes held plus 3 decoded gives 8.
    count = static_cast<std::int32_t>(trails.size());
    return 0;
}

}  // namespace notecore
