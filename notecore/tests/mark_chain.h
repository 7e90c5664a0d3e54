#pragma once
// The mark chain step by step, for tests: the mark dispatcher's own rows run one at a time, so
// a test can look at the mark after every step. A row of this table says what the test expects
// of that step; the step itself is the dispatcher's. A 20200004 mark has no row: the chain
// refuses it and leaves it alone.
//
//     while (const MarkChainRow* row = markRowFor(readFileVersion(path))) runMarkStep(*row, ...);

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_dispatch.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/file_versions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace notecore::test {

inline constexpr std::string_view kMarkChainEnd = "IW_FILE_VER_20230015";

struct MarkChainRow {
    std::string_view step;
    std::string_view source;  // the version the row takes; "" for every version before 20200003
    std::string_view target;
    bool inPlace;  // only the header changes; the strokes stay as they are stored
};

inline constexpr std::array<MarkChainRow, 12> kMarkChainRows = {{
    {"updateFileForMark1", "", "IW_FILE_VER_20200007", false},
    {"updateFileForMark2", "IW_FILE_VER_20200003", "IW_FILE_VER_20200007", false},
    {"updateFileForMark3", "IW_FILE_VER_20200005", "IW_FILE_VER_20200007", false},
    {"updateFileForMark4", "IW_FILE_VER_20200006", "IW_FILE_VER_20200007", false},
    {"updateFileForMark5", "IW_FILE_VER_20200007", "IW_FILE_VER_20200008", false},
    {"updateFileForMark6", "IW_FILE_VER_20200008", "IW_FILE_VER_20210009", false},
    {"updateFileForMark7", "IW_FILE_VER_20210009", "IW_FILE_VER_20210010", false},
    {"updateFileForMark8", "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", true},
    {"updateFileForMark9", "IW_FILE_VER_20220011", "IW_FILE_VER_20220013", false},
    {"updateNoteAndMark9", "IW_FILE_VER_20220012", "IW_FILE_VER_20220013", true},
    {"updateMark14", "IW_FILE_VER_20220013", "IW_FILE_VER_20230014", true},
    {"updateMark15", "IW_FILE_VER_20230014", "IW_FILE_VER_20230015", false},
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

// Runs the mark dispatcher's step for the row's version on the mark at path.
inline std::int32_t runMarkStep(const MarkChainRow& row, IwCommon& common, const std::string& path,
                                const std::string& bakPath) {
    const std::string version = row.source.empty() ? "IW_FILE_VER_20200001" : std::string(row.source);
    for (const UpgradeRow& step : markUpgradeRows()) {
        const bool takes = step.matchesOlder ? compareFileVersions(version, step.version) < 0 : version == step.version;
        if (!takes) continue;
        IwDataFile first, second;
        return step.step(UpgradeCall{first, second, common, path, bakPath});
    }
    ADD_FAILURE() << "the mark dispatcher has no step for " << version;
    return -1;
}

}  // namespace notecore::test
