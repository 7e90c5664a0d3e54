#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"

#include "IwProcess/iwprocessglobal/file_tail.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

#include <fcntl.h>

namespace notecore {

using log::ErrmsgLabel;

bool truncateFileTo(const std::string& path, std::int64_t length) {
    const int descriptor = wfileOpenFd(path.c_str(), O_WRONLY);
    if (descriptor < 0) {
        NOTE_LOG_SYSTEM_ERROR("truncate open failed-----errno:", ErrmsgLabel::Plain);
        return false;
    }
    bool done = true;
    if (systemCalls().ftruncate(descriptor, static_cast<off_t>(length)) != 0) {
        NOTE_LOG_SYSTEM_ERROR("ftruncate failed-----errno:", ErrmsgLabel::Plain);
        done = false;
    } else if (!iwsync(descriptor)) {
        NOTE_LOG_SYSTEM_ERROR("iwsync failed-----errno:", ErrmsgLabel::Comma);
        done = false;
    }
    if (systemCalls().close(descriptor) != 0) {
        NOTE_LOG_SYSTEM_ERROR("close file failed-----errno:", ErrmsgLabel::Comma);
        done = false;
    }
    return done;
}

AppendTransaction::~AppendTransaction() {
    if (pending_) rollBack();
}

AppendOpen AppendTransaction::open() {
    stream_ = iwfopen(path_.c_str(), "rb+");
    if (!stream_) {
        NOTE_LOG_SYSTEM_ERROR("file open failed-----errno:", ErrmsgLabel::Plain);
        return AppendOpen::OpenFailed;
    }
    if (!move2FileTail(stream_, start_)) return AppendOpen::TailFailed;
    pending_ = true;
    return AppendOpen::Opened;
}

bool AppendTransaction::commit() {
    if (!pending_) return false;
    if (!stream_ || !iwfclose(stream_, kFlushSyncClose)) {
        rollBack();
        return false;
    }
    pending_ = false;
    return true;
}

void AppendTransaction::rollBack() {
    pending_ = false;
    // Whatever the stream still buffers goes out with the close and is cut off after it.
    if (stream_ && !iwfclose(stream_, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
    if (truncateFileTo(path_, start_)) {
        NOTE_LOG(INFO) << "append rolled back to:" << start_;
    } else {
        NOTE_LOG(ERROR) << "append roll back failed, size to restore:" << start_;
    }
}

}  // namespace notecore
