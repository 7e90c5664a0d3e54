#pragma once
// Which reader brings a page's strokes out of a note of a given version: one row per stroke
// layout, chosen by the file's version. Every upgrade step of notes and marks takes a page's
// strokes through this table; since every step writes the current record layout, a file the
// chain wrote is read back by the row of the version it was given.
//
//   before 20200002              loadTotalPath_0001 (layer 0)   data2Trail_0001
//   20200002                     loadTotalPath_0002             data2Trail_0002
//   20200003 to 20200006         loadTotalPath_016              data2Trail_016
//   20200007                     loadTotalPath_007              data2Trail
//   20200008                     loadTotalPath_007Marker        data2Trail
//   20210009                     loadTotalPath_007b             data2Trail
//   20210010                     loadTotalPath_010              data2Trail
//   20220011, 20220012           loadTotalPath                  data2Trail
//   20220013                     the TOTALPATH block decoder    data2Trail, kind texts widened
//   20230014                     the TOTALPATH block decoder    data2Trail, colours upgraded
//   20230015 and later           the TOTALPATH block decoder    data2Trail
//
// The last column is the row's conversion: an upgrade step that reads a page of that version
// converts every stroke with it (loadPageStrokes), so the strokes it writes have the form of
// the next version; `load` alone gives the strokes as stored.

#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/total_path.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace notecore {

struct StrokeSource {
    std::string_view firstVersion;  // the oldest version of the row
    std::string_view loaderName;
    // Appends the strokes of the block at offset; codes as old_stroke_loaders.h gives them.
    std::int32_t (*load)(IwCommon& common, const std::string& path, std::int32_t offset, TrailList& trails,
                         std::int32_t& count);
    TrailRecordReader recordReader;
    // Brings one stroke to the next version's form: 0, or the step's result. None: kept.
    std::int32_t (*convert)(TrailContainer& trail) = nullptr;
};

const StrokeSource& strokeSourceForVersion(std::string_view version);

// The source's strokes of the block at offset, appended to trails and converted: 0, or the
// loader's code, or the conversion's (the strokes appended so far then stay). count as the
// loader sets it.
std::int32_t loadPageStrokes(const StrokeSource& source, IwCommon& common, const std::string& path, std::int32_t offset,
                             TrailList& trails, std::int32_t& count);

// The reader of the current layout as a loader: the block at offset (length word, then the
// plain or packed payload). 0 (also for offset 0); 17 the block cannot be read; 46 a record
// rejected.
std::int32_t loadCurrentTotalPath(const std::string& path, std::int32_t offset, TrailList& trails,
                                  std::int32_t& count);

}  // namespace notecore
