#pragma once
// The Windows form of the ".note" file association of the current user: the keys and string
// values below HKEY_CURRENT_USER\SOFTWARE\Classes that open notes with the program, written
// through the registry layer. (Linux associates notes through a desktop entry and a MIME
// package instead: file_explorer/note_association.h.) Plain C++; no exception leaves a call.

#include "registry/registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace iw::file_associations {

// One string value (REG_SZ): the key's path below the classes key, the value's name (empty for
// the default value) and its text.
struct AssociationValue {
    std::u16string key;
    std::u16string name;
    std::u16string data;
};

// The note association for the program "inkwarden_tandro.exe" in that folder (without a
// trailing '\'), in the order it is written.
std::vector<AssociationValue> noteFileAssociation(std::u16string_view programFolder);

// Creates or opens each value's key below classes, in order, and sets the value. The first
// failure ends the run and is answered (the values already written stay); kSuccess otherwise.
long writeFileAssociation(const registry::Key& classes, const std::vector<AssociationValue>& values);

// Writes the note association below the current user's "SOFTWARE\Classes", opened with every
// access.
long writeNoteFileAssociation(std::u16string_view programFolder);

}  // namespace iw::file_associations
