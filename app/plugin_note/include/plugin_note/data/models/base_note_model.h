#pragma once
// The data source's form of a note's base information; the repository hands on its entity.

#include <plugin_note/domain/entities/base_note_info.h>

namespace iw::note {

struct BaseNoteModel : BaseNoteInfo {
    BaseNoteInfo toEntity() const { return *this; }
};

}  // namespace iw::note
