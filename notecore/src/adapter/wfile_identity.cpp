/*
 * Compares and classifies paths by their file status; a null path or failed lookup gives false.
 */
#include "adapter/wfile_identity.h"

#include <sys/stat.h>

namespace notecore {

bool wfileIsRegularFile(const char* path) {
    struct stat status {};
    // lstat describes a link itself, where stat would describe its target.
    return path && ::lstat(path, &status) == 0 && S_ISREG(status.st_mode);
}

bool wfileIsSameFile(const char* first, const char* second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    return first && second && ::stat(first, &firstStatus) == 0 && ::stat(second, &secondStatus) == 0 &&
           firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

}  // namespace notecore
