#pragma once
// What the upgrade chains are to leave of a note or mark read before the run: the snapshot the
// builder's file gives, with the conversions of every step on the way applied through the
// library's own per-stroke functions, so the upgraded file compares with it field by field.
//
//     const NoteSnapshot source = readNoteSnapshot(path);
//     ASSERT_TRUE(updateMarkFile(path.c_str(), bakPath.c_str(), context));
//     const NoteSnapshot upgraded = readNoteSnapshot(path);
//     expectSameContent(expectedMarkAfterChain(source, version, upgraded), upgraded);

#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "support/note_snapshot.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace notecore::test {

inline constexpr std::string_view kCurrentVersion = "IW_FILE_VER_20260016";

std::string valueOf(const ItemList& items, std::string_view key);
void setValue(ItemList& items, std::string_view key, const std::string& value);

// The first count titles of the note at path with their bitmaps, as the steps read them.
std::vector<IwTitleFeature> titlesOf(const std::string& path, std::size_t count);

// The note the note chain is to leave from source, read at version from with its titles.
// upgraded gives the FILE_ID and PAGEIDs the chain makes anew, once they have the form of new ids.
NoteSnapshot expectedNoteAfterChain(const NoteSnapshot& source, const std::vector<IwTitleFeature>& titles,
                                    std::string_view from, const NoteSnapshot& upgraded);

// The same for a mark and the mark chain.
NoteSnapshot expectedMarkAfterChain(const NoteSnapshot& source, std::string_view from, const NoteSnapshot& upgraded);

}  // namespace notecore::test
