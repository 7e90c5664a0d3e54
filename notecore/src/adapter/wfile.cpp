/*
 * Puts argument checks and kept file contents in front of the system call table. While KeptReads
 * is active, access queries and read-only opens may be answered from the kept copy of a path.
 * Calls that can change a file's bytes, name or times drop that copy: wfileOpen after its fopen,
 * the others before their system call.
 */
#include "adapter/wfile.h"

#include "adapter/kept_files.h"
#include "adapter/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string_view>

namespace notecore {
namespace {

constexpr mode_t kCreateMode = 0777;  // narrowed by the umask
constexpr mode_t kFileCreateMode = 0666;

bool isUsablePath(const char* path) { return path && *path; }

// A "w", "a" or "+" anywhere in the mode allows writing: "rb" is reading only, "r+b" is not.
bool opensForReadingOnly(std::string_view mode) { return mode.find_first_of("wa+") == std::string_view::npos; }

int refuse() {
    errno = EINVAL;
    return -1;
}

}  // namespace

int wfileAccess(const char* path, int mode) {
    if (!isUsablePath(path)) return refuse();
    // A query reads a file whose kept bytes are current from memory: it is there and readable
    // for all the query will do with it.
    if (KeptReads::active() && (mode & (W_OK | X_OK)) == 0 && keptVersionCurrent(path)) return 0;
    // Questions about writing or executing come here even when kept bytes are current.
    return systemCalls().access(path, mode);
}

std::FILE* wfileOpen(const char* path, const char* mode) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (KeptReads::active() && opensForReadingOnly(mode)) {
        if (std::FILE* kept = keptStream(path)) return kept;
    }
    std::FILE* stream = systemCalls().fopen(path, mode);
    // A folder opens as a stream here but not on Windows; no reader may take it for a file.
    struct stat status {};
    if (stream && ::fstat(::fileno(stream), &status) == 0 && S_ISDIR(status.st_mode)) {
        systemCalls().fclose(stream);
        // Set after fclose, which may itself change errno.
        errno = EISDIR;
        return nullptr;
    }
    // Reached also when fopen gave no stream; only the folder case has returned by now.
    if (!opensForReadingOnly(mode)) forgetKeptFile(path);
    return stream;
}

int wfileMkdir(const char* path) {
    if (!isUsablePath(path)) return refuse();
    return systemCalls().mkdir(path, kCreateMode);
}

int wfileOpenFd(const char* path, int flags) {
    if (!path) return refuse();
    // O_RDONLY is no bit of its own, so the access part is masked out and compared. O_CREAT and
    // O_TRUNC count as changes even with read-only access, since they can make or empty the file.
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) forgetKeptFile(path);
    return systemCalls().open(path, flags, kFileCreateMode);
}

int wfileRemove(const char* path) {
    if (!isUsablePath(path)) return refuse();
    forgetKeptFile(path);
    return systemCalls().remove(path);
}

int wfileRename(const char* oldPath, const char* newPath) {
    if (!isUsablePath(oldPath) || !isUsablePath(newPath)) return refuse();
    // Both names change meaning: the old one goes away and the new one gets other contents.
    forgetKeptFile(oldPath);
    forgetKeptFile(newPath);
    return systemCalls().rename(oldPath, newPath);
}

int wfileStat(const char* path, WFileStat* record) {
    if (!record) return refuse();
    struct stat status {};
    if (systemCalls().stat(path, &status) != 0) return -1;
    // The record holds a signed 32-bit size: 2147483647 bytes still fit, one more gives EOVERFLOW.
    // Checking first leaves the record untouched on failure.
    if (status.st_size > std::numeric_limits<std::int32_t>::max()) {
        errno = EOVERFLOW;
        return -1;
    }
    record->device = static_cast<std::uint32_t>(status.st_dev);
    // The narrowing casts keep the low 16 bits: inode 65537 is stored as 1, so equal values here
    // do not prove that two records describe one file.
    record->inode = static_cast<std::uint16_t>(status.st_ino);
    record->mode = static_cast<std::uint16_t>(status.st_mode);
    record->linkCount = static_cast<std::uint16_t>(status.st_nlink);
    record->user = static_cast<std::uint16_t>(status.st_uid);
    record->group = static_cast<std::uint16_t>(status.st_gid);
    record->specialDevice = static_cast<std::uint32_t>(status.st_rdev);
    record->size = static_cast<std::int32_t>(status.st_size);
    record->accessTime = status.st_atime;
    record->modificationTime = status.st_mtime;
    record->changeTime = status.st_ctime;
    return 0;
}

int wfileUtime(const char* path, const WFileTimes* times) {
    if (!times) return refuse();
    forgetKeptFile(path);
    const struct utimbuf systemTimes {
        .actime = static_cast<time_t>(times->accessTime), .modtime = static_cast<time_t>(times->modificationTime)
    };
    return systemCalls().utime(path, &systemTimes);
}

}  // namespace notecore
