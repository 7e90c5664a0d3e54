#pragma once
// The per-file marker that earlier versions left on the files of the sync folder, removed from
// a whole folder tree, every visited item told to the file manager. Windows: the alternate data
// stream ":com.inkwarden.sync.status", reparse points (junctions, links) not entered. Linux: the
// extended attribute "user.com.inkwarden.sync.status", symbolic links not entered.

#include <functional>
#include <string>
#include <string_view>

namespace iw::overlay {

// The platform's separator between a folder and a name.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// The prefix and trailing-separator rules of NormalizeOverlayPath, with '/' and letter case
// kept.
std::u16string NormalizeFsPath(std::u16string_view path);

// Removes the marker of that item; true when it is gone or was never there.
bool DeleteLegacyStatusStream(std::u16string_view path);

// Walks the tree from the path (a file counts as a folder with nothing in it): each folder and
// file loses its marker and is notified; a folder that is a link is neither entered nor
// notified; a folder that cannot be listed ends its own part of the walk. Nothing is reported.
void RefreshTreeMarkers(std::u16string_view path, const std::function<void(std::u16string_view)>& notify);

}  // namespace iw::overlay
