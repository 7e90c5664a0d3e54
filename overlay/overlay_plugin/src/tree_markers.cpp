#include "overlay_plugin/tree_markers.h"

#include "tree_listing.h"

#include <vector>

namespace iw::overlay {

std::u16string NormalizeFsPath(std::u16string_view path) {
    std::u16string text(path);
    if (text.starts_with(u"\\\\?\\UNC\\")) {
        text.replace(0, 8, u"\\\\");
    } else if (text.starts_with(u"\\\\?\\") || text.starts_with(u"\\??\\")) {
        text.erase(0, 4);
    }
    while (text.size() > 3 && (text.back() == u'\\' || text.back() == u'/')) text.pop_back();
    return text;
}

bool DeleteLegacyStatusStream(std::u16string_view path) { return tree_system::DeleteMarker(NormalizeFsPath(path)); }

void RefreshTreeMarkers(std::u16string_view path, const std::function<void(std::u16string_view)>& notify) {
    const std::u16string start = NormalizeFsPath(path);
    if (start.empty()) return;
    std::vector<std::u16string> folders{start};
    std::vector<tree_system::FolderEntry> entries;
    while (!folders.empty()) {
        const std::u16string folder = std::move(folders.back());
        folders.pop_back();
        DeleteLegacyStatusStream(folder);
        notify(folder);
        if (!tree_system::ListFolder(folder, entries)) continue;
        for (const tree_system::FolderEntry& entry : entries) {
            if (entry.name == u"." || entry.name == u"..") continue;
            std::u16string item = folder + kPathSeparator + entry.name;
            if (!entry.isFolder) {
                DeleteLegacyStatusStream(item);
                notify(item);
            } else if (!entry.isLink) {
                folders.push_back(std::move(item));
            }
        }
    }
}

}  // namespace iw::overlay
