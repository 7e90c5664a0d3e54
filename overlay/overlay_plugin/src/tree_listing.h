#pragma once
// The platform's part of the marker walk: a folder's entries and the marker's removal.

#include <string>
#include <vector>

namespace iw::overlay::tree_system {

struct FolderEntry {
    std::u16string name;
    bool isFolder = false;
    bool isLink = false;  // a reparse point (Windows) or symbolic link (Linux)
};

// Every entry of the folder, "." and ".." included where the system lists them; false when the
// folder cannot be listed (a file lists nothing).
bool ListFolder(const std::u16string& folder, std::vector<FolderEntry>& entries);

// Removes the item's marker; true when it is gone or the item has none.
bool DeleteMarker(const std::u16string& path);

}  // namespace iw::overlay::tree_system
