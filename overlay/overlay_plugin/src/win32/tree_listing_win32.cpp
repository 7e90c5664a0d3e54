// The marker is the alternate data stream ":com.inkwarden.sync.status"; reparse points
// (junctions, symbolic links) are never entered.
#include "tree_listing.h"

#include <windows.h>

namespace iw::overlay::tree_system {
namespace {

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

bool ListFolder(const std::u16string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW found {};
    const HANDLE listing = FindFirstFileW(wide(folder + u"\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return false;
    do {
        const std::wstring name = found.cFileName;
        entries.push_back({std::u16string(name.begin(), name.end()), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

bool DeleteMarker(const std::u16string& path) {
    if (DeleteFileW(wide(path + u":com.inkwarden.sync.status").c_str())) return true;
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace iw::overlay::tree_system
