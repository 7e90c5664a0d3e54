#include "IwProcess/IwFileProcess/IwFileOperation/append_transaction.h"

#include "IwProcess/iwprocessglobal/file_tail.h"
#include "IwProcess/iwprocessglobal/edit_file_checks.h"
#include "log/note_log.h"

namespace notecore {

using log::ErrmsgLabel;

AppendTransaction::~AppendTransaction() {
    if (record_) rollBack();
}

AppendOpen AppendTransaction::open() {
    lock_ = ExclusiveFileLock::tryLock(path_.c_str());
    if (!lock_) {
        NOTE_LOG_SYSTEM_ERROR("file lock failed-----errno:", ErrmsgLabel::Plain);
        return AppendOpen::OpenFailed;
    }
    if (!recoverInterruptedEditLocked(path_)) {
        end();
        return AppendOpen::OpenFailed;
    }
    baseline_ = checkBeforeEdit(path_.c_str());
    if (!baseline_) {
        end();
        return AppendOpen::TailFailed;
    }
    stream_ = iwfopen(path_.c_str(), "rb+");
    if (!stream_) {
        NOTE_LOG_SYSTEM_ERROR("file open failed-----errno:", ErrmsgLabel::Plain);
        end();
        return AppendOpen::OpenFailed;
    }
    if (!move2FileTail(stream_, start_)) {
        end();
        return AppendOpen::TailFailed;
    }
    record_ = RollbackRecord::write(path_);
    if (!record_) {
        if (!iwfclose(stream_, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
        end();
        return AppendOpen::OpenFailed;
    }
    return AppendOpen::Opened;
}

bool AppendTransaction::commit() {
    if (!record_) return false;
    if (!stream_ || !iwfclose(stream_, kFlushSyncClose)) {
        rollBack();
        return false;
    }
    if (!checkAfterEdit(path_.c_str(), *baseline_, start_)) {
        NOTE_LOG(ERROR) << "edited file does not verify, rolled back";
        rollBack();
        return false;
    }
    // Once the record is gone the edit is the file's state. A record that cannot be removed
    // would undo the edit at the next open, so the edit is undone now and fails.
    if (!record_->remove()) {
        rollBack();
        return false;
    }
    end();
    return true;
}

void AppendTransaction::rollBack() {
    // Whatever the stream still buffers goes out with the close and is cut off after it.
    if (stream_ && !iwfclose(stream_, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
    if (!record_->restore()) NOTE_LOG(ERROR) << "append roll back failed, size to restore:" << start_;
    end();
}

void AppendTransaction::end() {
    record_.reset();
    baseline_.reset();
    lock_.reset();
}

}  // namespace notecore
