// The marker is the extended attribute "user.com.inkwarden.sync.status"; links are never
// followed, neither to remove a marker nor to enter a folder.
#include "tree_listing.h"

#include "overlay_plugin/utf.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace iw::overlay::tree_system {

bool ListFolder(const std::u16string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    const std::string path = WideToUtf8(folder);
    DIR* listing = opendir(path.c_str());
    if (!listing) return false;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const std::string item = path + '/' + name;
        struct stat own {}, target {};
        const bool isLink = lstat(item.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        const bool isFolder = stat(item.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        entries.push_back({Utf8ToWide(name), isFolder, isLink});
    }
    closedir(listing);
    return true;
}

bool DeleteMarker(const std::u16string& path) {
    if (lremovexattr(WideToUtf8(path).c_str(), "user.com.inkwarden.sync.status") == 0) return true;
    return errno == ENODATA || errno == ENOENT;
}

}  // namespace iw::overlay::tree_system
