/*
 * Syncs files and folders by opening them through the file adapter and calling fsync from the call
 * table. rename_sync_file runs the rename, the file sync and the folder sync in that order and
 * stops at the first failure, so false can also mean that the rename has already happened.
 */
#include "adapter/wfile_sync.h"

#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Opens path with flags, iwsyncs and closes it, logging each failure.
bool syncOpened(const char* path, int flags) {
    const int descriptor = wfileOpenFd(path, flags);
    if (descriptor < 0) {
        NOTE_LOG(ERROR) << "open file failed";
        return false;
    }
    if (!iwsync(descriptor)) {
        NOTE_LOG(ERROR) << "iwsync file failed";
        systemCalls().close(descriptor);
        return false;
    }
    // A failed close also counts as failure, since a write error may be reported only there.
    if (systemCalls().close(descriptor) != 0) {
        NOTE_LOG_SYSTEM_ERROR("close file failed-----errno:", ErrmsgLabel::Comma);
        return false;
    }
    return true;
}

std::string folderOf(const char* path) {
    // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", the current folder.
    const std::string text(path);
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : text.substr(0, slash);
}

}  // namespace

bool iwsync(int descriptor) {
    const WallTime start = noteClock().now();
    const bool synced = systemCalls().fsync(descriptor) == 0;
    // Saved before logging, which may change errno, and put back for the caller.
    const int syncErrno = errno;
    NOTE_LOG(INFO) << log::costTime("sync", start);
    errno = syncErrno;
    return synced;
}

void wfsyncFile(const char* path) {
    if (!path || !*path) {
        NOTE_LOG(ERROR) << "fsyncFile open file failed";
        return;
    }
    NOTE_LOG(INFO) << "wfsyncFile wFilePath:" << path;
    const int descriptor = wfileOpenFd(path, O_RDWR);
    if (descriptor < 0) {
        NOTE_LOG(ERROR) << "fsyncFile open file failed";
        return;
    }
    // Calls fsync directly, not iwsync, so no cost line is logged.
    if (systemCalls().fsync(descriptor) == 0) NOTE_LOG(INFO) << "fsyncFile FlushFileBuffers success! ";
    else NOTE_LOG(ERROR) << "fsyncFile FlushFileBuffers failed";
    systemCalls().close(descriptor);
}

bool syncFileByPath(const char* path) { return syncOpened(path, O_RDWR); }

// A folder cannot be opened for writing, hence O_RDONLY; O_DIRECTORY makes the open fail for
// anything else.
bool syncFolderOf(const char* path) { return syncOpened(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY); }

bool rename_sync_file(const char* oldPath, const char* newPath) {
    if (wfileRename(oldPath, newPath) != 0) {
        NOTE_LOG(ERROR) << "Failed to rename file";
        return false;
    }
    if (!syncFileByPath(newPath)) {
        NOTE_LOG(WARNING) << "rename_sync_file __new_path failed";
        return false;
    }
    if (!syncFolderOf(newPath)) {
        NOTE_LOG(WARNING) << "rename_sync_file __new_path folder failed";
        return false;
    }
    return true;
}

bool rename_sync_file(int flag, const char* oldPath, const char* newPath) {
    if (flag == 0) return true;
    return rename_sync_file(oldPath, newPath);
}

}  // namespace notecore
