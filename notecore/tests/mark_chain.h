#pragma once
// The mark chain as the mark dispatcher runs it, for tests: the file's version chooses the one
// step that takes it further, until the mark reaches the chain's last version. A 20200004 mark
// has no row: the chain refuses it and leaves it alone.
//
//     while (const MarkChainRow* row = markRowFor(readFileVersion(path))) row->run(...);

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"
#include "IwProcess/IwFileProcess/iwdatafile/mark_rewrite_steps.h"
#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark14.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark15.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/file_versions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace notecore::test {

inline constexpr std::string_view kMarkChainEnd = "IW_FILE_VER_20230015";

using MarkStepCall = std::int32_t (*)(IwDataFile&, IwCommon&, const std::string& path, const std::string& bakPath);

struct MarkChainRow {
    std::string_view step;
    std::string_view source;  // the version the row takes; "" for every version before 20200003
    std::string_view target;
    bool inPlace;  // only the header changes; the strokes stay as they are stored
    MarkStepCall run;
};

inline const std::array<MarkChainRow, 12> kMarkChainRows = {{
    {"updateFileForMark1", "", "IW_FILE_VER_20200007", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string&) { return updateFileForMark1(d, c, p); }},
    {"updateFileForMark2", "IW_FILE_VER_20200003", "IW_FILE_VER_20200007", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string&) { return updateFileForMark2(d, c, p); }},
    {"updateFileForMark3", "IW_FILE_VER_20200005", "IW_FILE_VER_20200007", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string&) { return updateFileForMark3(d, c, p); }},
    {"updateFileForMark4", "IW_FILE_VER_20200006", "IW_FILE_VER_20200007", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string&) { return updateFileForMark4(d, c, p); }},
    {"updateFileForMark5", "IW_FILE_VER_20200007", "IW_FILE_VER_20200008", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string&) { return updateFileForMark5(d, c, p); }},
    {"updateFileForMark6", "IW_FILE_VER_20200008", "IW_FILE_VER_20210009", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string& b) { return updateFileForMark6(d, c, p, b); }},
    {"updateFileForMark7", "IW_FILE_VER_20210009", "IW_FILE_VER_20210010", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string& b) { return updateFileForMark7(d, c, p, b); }},
    {"updateFileForMark8", "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", true,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string& b) { return updateFileForMark8(d, c, p, b); }},
    {"updateFileForMark9", "IW_FILE_VER_20220011", "IW_FILE_VER_20220013", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string& b) { return updateFileForMark9(d, c, p, b); }},
    {"updateNoteAndMark9", "IW_FILE_VER_20220012", "IW_FILE_VER_20220013", true,
     [](IwDataFile& d, IwCommon&, const std::string& p, const std::string&) { return updateNoteAndMark9(d, p, 1); }},
    {"updateMark14", "IW_FILE_VER_20220013", "IW_FILE_VER_20230014", true,
     [](IwDataFile& d, IwCommon&, const std::string& p, const std::string& b) { return updateMark14(d, p, b); }},
    {"updateMark15", "IW_FILE_VER_20230014", "IW_FILE_VER_20230015", false,
     [](IwDataFile& d, IwCommon& c, const std::string& p, const std::string& b) { return updateMark15(d, c, p, b); }},
}};

// The row for a mark of that version; null for 20200004, the chain's end and unknown versions.
inline const MarkChainRow* markRowFor(std::string_view version) {
    if (version.empty()) return nullptr;
    if (compareFileVersions(version, "IW_FILE_VER_20200003") < 0) return &kMarkChainRows.front();
    for (const MarkChainRow& row : kMarkChainRows) {
        if (row.source == version) return &row;
    }
    return nullptr;
}

}  // namespace notecore::test
