#pragma once
// The older versions the upgrade chains take, oldest first, and the stroke layout and stroke
// block form the notes and marks of each store, for the builders of old notes:
//
//     const StoredLayout stored = storedLayoutOf(version);
//     buildOldNote(threePageNote(version, stored.layout, stored.form));

#include "IwProcess/iwprocessglobal/file_versions.h"
#include "note_fixture/old_note.h"
#include "note_fixture/stroke_record_builder.h"

#include <array>
#include <string_view>

namespace notecore::test {

// Every version before the current one that the chains bring to it (20200004 has no way up).
inline constexpr std::array<std::string_view, 14> kOlderVersions = {
    "IW_FILE_VER_20200001", "IW_FILE_VER_20200002", "IW_FILE_VER_20200003", "IW_FILE_VER_20200005",
    "IW_FILE_VER_20200006", "IW_FILE_VER_20200007", "IW_FILE_VER_20200008", "IW_FILE_VER_20210009",
    "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", "IW_FILE_VER_20220012", "IW_FILE_VER_20220013",
    "IW_FILE_VER_20230014", "IW_FILE_VER_20230015"};

struct StoredLayout {
    iw::test::StrokeLayout layout;
    iw::test::StrokeBlockForm form;
};

inline StoredLayout storedLayoutOf(std::string_view version) {
    using iw::test::StrokeBlockForm;
    using iw::test::StrokeLayout;
    if (compareFileVersions(version, "IW_FILE_VER_20200002") < 0) return {StrokeLayout::Layout0001, StrokeBlockForm::CountFirst};
    if (version == "IW_FILE_VER_20200002") return {StrokeLayout::Layout0002, StrokeBlockForm::CountFirst};
    if (compareFileVersions(version, "IW_FILE_VER_20200007") < 0) return {StrokeLayout::Layout016, StrokeBlockForm::LengthFirst};
    if (compareFileVersions(version, "IW_FILE_VER_20220013") < 0) return {StrokeLayout::Layout007, StrokeBlockForm::LengthFirst};
    return {StrokeLayout::Current, StrokeBlockForm::LengthFirst};
}

}  // namespace notecore::test
