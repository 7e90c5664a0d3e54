/*
 * Creates folder chains from the top down, working on a copy of the path with forward slashes.
 * mkMutiDir cuts a file path down to its folder and hands that to createDirPath when it is
 * missing.
 */
#include "adapter/wfile_dirs.h"

#include "adapter/wfile.h"
#include "log/debug_dump.h"
#include "log/note_log.h"

#include <algorithm>
#include <string>

namespace notecore {
namespace {

std::string withForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// In "C:/notes/" the slash at index 2 follows the colon, so "C:/" is taken as a drive.
bool isDriveRoot(const std::string& path, std::size_t slash) { return slash == 2 && path[1] == ':'; }

bool exists(const std::string& path) { return wfileAccess(path.c_str(), 0) == 0; }

}  // namespace

bool createDirPath(const char* directoryPath) {
    const std::string path = withForwardSlashes(directoryPath ? directoryPath : "");
    if (path.empty() || path.back() != '/') {
        NOTE_LOG(ERROR) << "pathStr format error. not end with /";
        return false;
    }
    if (path.size() > MAX_PATH_LEN) {
        NOTE_LOG(ERROR) << "pathStr length belong to MAX_PATH_LEN";
        return false;
    }
    // Each slash ends one prefix, shortest first, because mkdir needs the parent to exist: "/a/b/"
    // skips "/", then handles "/a/" and "/a/b/". Folders made before a failure stay.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (slash == 0 || isDriveRoot(path, slash)) continue;
        const std::string prefix = path.substr(0, slash + 1);
        if (exists(prefix)) continue;
        if (const int result = wfileMkdir(prefix.c_str()); result != 0) {
            NOTE_LOG(ERROR) << "create path failed. ret:" << result;
            return false;
        }
    }
    return true;
}

bool mkMutiDir(const char* filePath) {
    const std::string path = filePath ? filePath : "";
    if (path.empty()) {
        NOTE_LOG(ERROR) << "sFilePath empty";
        return false;
    }
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        NOTE_LOG(ERROR) << "sFilePath has no directory separator";
        return false;
    }
    // The separator is kept because createDirPath refuses a path without a final slash.
    const std::string directory = withForwardSlashes(path.substr(0, separator + 1));
    if (exists(directory)) return true;
    if (!createDirPath(directory.c_str())) {
        NOTE_LOG(ERROR) << "mkdir error";
        return false;
    }
    DEBUGLOG(__FILE__, __LINE__, true, "sDirPath", directory);
    return true;
}

}  // namespace notecore
