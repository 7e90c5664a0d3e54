/*
 * Keeps a small record beside a note file so that an edit that stops midway can be undone by
 * cutting the file back to its old length. RollbackRecord::write has to finish before the edit's
 * first byte, as it saves the length, header and last bytes found at that moment. A record still
 * present later marks an interrupted edit, which recoverInterruptedEditLocked undoes. This works
 * for edits that change only the header and append after the old end, since no other bytes can be
 * brought back.
 */
#include "IwProcess/iwprocessglobal/edit_rollback.h"

#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_lock.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// The record: magic, the length as 8 bytes little-endian, then the header and the ending, each
// after one byte giving its size.
constexpr std::string_view kMagic = "IWRB";
// The ending serves to recognise the file: restoring compares it but does not write it back.
constexpr std::size_t kEndingSize = container::kTailSize;

struct FileCloser {
    void operator()(std::FILE* file) const { systemCalls().fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> readAt(int descriptor, std::int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    // A count of 0, as for an empty file, gives an empty string and not none.
    if (::pread(descriptor, bytes.data(), count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count))
        return std::nullopt;
    return bytes;
}

bool writeAll(std::FILE* file, std::string_view bytes) {
    return systemCalls().fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Least significant byte first, whatever the machine's byte order: 300 becomes 2C 01 and six zero
// bytes.
std::string encodeLength(std::int64_t length) {
    std::string bytes(8, '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>((static_cast<std::uint64_t>(length) >> (8 * at)) & 0xFF);
    return bytes;
}

std::int64_t decodeLength(std::string_view bytes) {
    std::uint64_t value = 0;
    // Runs from the last byte down, so 2C 01 and six zeros give 300 again. The cast to unsigned
    // char keeps a byte such as FF from being sign extended.
    for (std::size_t at = bytes.size(); at-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at]);
    return static_cast<std::int64_t>(value);
}

// One byte can count to 255; the fields stored here hold at most 24 and 8 bytes.
std::string withSize(const std::string& bytes) { return std::string(1, static_cast<char>(bytes.size())) + bytes; }

// Takes `size` bytes after a size byte at `at`, advancing it; none when the record ends first.
std::optional<std::string> sizedField(std::string_view record, std::size_t& at, std::size_t limit) {
    if (at >= record.size()) return std::nullopt;
    const auto size = static_cast<unsigned char>(record[at]);
    // at is below record.size() here, so the subtraction cannot wrap. at moves only on success.
    if (size > limit || record.size() - at - 1 < size) return std::nullopt;
    std::string field(record.substr(at + 1, size));
    at += 1 + size;
    return field;
}

// A record that is already gone counts as removed. The folder is synced so that the removal itself
// lasts; a record that came back after a power loss would undo a finished edit.
bool removeRecordFile(const std::string& recordPath) {
    if (wfileRemove(recordPath.c_str()) != 0 && errno != ENOENT) {
        NOTE_LOG_SYSTEM_ERROR("remove rollback record failed-----errno:", ErrmsgLabel::Comma);
        return false;
    }
    return syncFolderOf(recordPath.c_str());
}

}  // namespace

std::string rollbackPathOf(const std::string& path) { return path + std::string(kRollbackSuffix); }

std::optional<RollbackRecord> RollbackRecord::write(const std::string& path) {
    RollbackRecord record;
    record.path_ = path;
    if (!record.readFileState()) {
        NOTE_LOG_SYSTEM_ERROR("rollback record read file failed-----errno:", ErrmsgLabel::Comma);
        return std::nullopt;
    }
    const std::string recordPath = rollbackPathOf(path);
    const std::string bytes =
        std::string(kMagic) + encodeLength(record.length_) + withSize(record.header_) + withSize(record.ending_);
    File out(wfileOpen(recordPath.c_str(), "wb"));
    // The order matters: fflush hands stdio's buffer to the system, iwsync then pushes it to
    // storage, and the close comes last. An earlier failure leaves out owning the stream, so the
    // reset() below closes it.
    const bool written = out && writeAll(out.get(), bytes) && systemCalls().fflush(out.get()) == 0 &&
                         iwsync(fileno(out.get())) && systemCalls().fclose(out.release()) == 0;
    // The record's folder entry has to last too, or a crash during the edit could leave a changed
    // file with no record beside it.
    if (!written || !syncFolderOf(recordPath.c_str())) {
        NOTE_LOG_SYSTEM_ERROR("write rollback record failed-----errno:", ErrmsgLabel::Comma);
        out.reset();
        wfileRemove(recordPath.c_str());
        return std::nullopt;
    }
    return record;
}

bool RollbackRecord::readFileState() {
    const int descriptor = wfileOpenFd(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status {};
    bool read = ::fstat(descriptor, &status) == 0;
    if (read) {
        length_ = status.st_size;
        // A file shorter than these sizes is saved in what it has: with 5 bytes, header and ending
        // are both those same 5.
        const auto headerSize = static_cast<std::size_t>(std::min<std::int64_t>(length_, container::kHeaderSize));
        const auto endingSize = static_cast<std::size_t>(std::min<std::int64_t>(length_, kEndingSize));
        const auto header = readAt(descriptor, 0, headerSize);
        const auto ending = readAt(descriptor, length_ - static_cast<std::int64_t>(endingSize), endingSize);
        read = header && ending;
        if (read) {
            header_ = *header;
            ending_ = *ending;
        }
    }
    systemCalls().close(descriptor);
    return read;
}

std::optional<RollbackRecord> RollbackRecord::read(const std::string& path) {
    const File file(wfileOpen(rollbackPathOf(path).c_str(), "rb"));
    if (!file) return std::nullopt;
    // A full record takes at most 4 + 8 + 1 + 24 + 1 + 8 = 46 bytes, so the buffer holds it with
    // room to show extra bytes, which the test of at against the size refuses.
    char buffer[128];
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
    const std::string_view bytes(buffer, count);
    if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    RollbackRecord record;
    record.path_ = path;
    record.length_ = decodeLength(bytes.substr(kMagic.size(), 8));
    std::size_t at = kMagic.size() + 8;
    auto header = sizedField(bytes, at, container::kHeaderSize);
    // Looked for only after a header was found, so the single test of ending below covers both
    // fields.
    auto ending = header ? sizedField(bytes, at, kEndingSize) : std::nullopt;
    if (!ending || at != bytes.size() || record.length_ < 0) return std::nullopt;
    record.header_ = std::move(*header);
    record.ending_ = std::move(*ending);
    return record;
}

// restoreOpened has three outcomes. None is an error, and the record stays for another try. False
// means the file is not the recorded one, true that it is back in its old state; both lead to
// removing the record.
bool RollbackRecord::restore() const {
    const int descriptor = wfileOpenFd(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        NOTE_LOG_SYSTEM_ERROR("rollback open file failed-----errno:", ErrmsgLabel::Comma);
        return false;
    }
    const auto restored = restoreOpened(descriptor);
    systemCalls().close(descriptor);
    if (!restored) return false;
    if (*restored) NOTE_LOG(INFO) << "edit rolled back to:" << length_;
    return removeRecordFile(rollbackPathOf(path_));
}

std::optional<bool> RollbackRecord::restoreOpened(int descriptor) const {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        NOTE_LOG_SYSTEM_ERROR("rollback stat file failed-----errno:", ErrmsgLabel::Comma);
        return std::nullopt;
    }
    // Appending leaves the old ending just before length_, so it is looked for there and not at
    // the present end. A file now shorter than length_ gives none, which compares unequal to
    // ending_.
    const auto ending = status.st_size < length_
                            ? std::nullopt
                            : readAt(descriptor, length_ - static_cast<std::int64_t>(ending_.size()), ending_.size());
    if (ending != ending_) {
        // Not the file the record was written for: it was replaced since. Keep it as it is.
        NOTE_LOG(WARNING) << "rollback record does not match the file, dropped";
        return false;
    }
    const bool headerKept = readAt(descriptor, 0, header_.size()) == header_;
    // Nothing was written yet: leave the file alone, its times included.
    if (headerKept && status.st_size == length_) return true;
    // For a file of 32 bytes or more, neither this write nor the cut below touches the ending, so
    // a restore that died halfway still matches the record and can run again.
    if (!headerKept &&
        ::pwrite(descriptor, header_.data(), header_.size(), 0) != static_cast<ssize_t>(header_.size())) {
        NOTE_LOG_SYSTEM_ERROR("rollback header write failed-----errno:", ErrmsgLabel::Comma);
        return std::nullopt;
    }
    if (systemCalls().ftruncate(descriptor, static_cast<off_t>(length_)) != 0) {
        NOTE_LOG_SYSTEM_ERROR("ftruncate failed-----errno:", ErrmsgLabel::Plain);
        return std::nullopt;
    }
    // Has to succeed before restore removes the record, which is the only means of repeating the
    // work after a crash.
    if (!iwsync(descriptor)) {
        NOTE_LOG_SYSTEM_ERROR("iwsync failed-----errno:", ErrmsgLabel::Comma);
        return std::nullopt;
    }
    return true;
}

bool RollbackRecord::remove() const { return removeRecordFile(rollbackPathOf(path_)); }

// Expects the caller to hold the file's lock already. True also covers the case of no record,
// where nothing had to be done.
bool recoverInterruptedEditLocked(const std::string& path) {
    const std::string recordPath = rollbackPathOf(path);
    if (wfileAccess(recordPath.c_str(), 0) != 0) return true;
    NOTE_LOG(WARNING) << "an edit of this file was interrupted, restoring it";
    const auto record = RollbackRecord::read(path);
    // A record cut short was being written when the edit died, before the file was touched.
    if (!record) return removeRecordFile(recordPath);
    return record->restore();
}

void recoverInterruptedEdit(const char* path) {
    if (!path || !*path) return;
    const std::string file(path);
    // Looks first without the lock, so a file with no record costs no locking.
    // recoverInterruptedEditLocked looks again under the lock, since the record may have gone in
    // between.
    if (wfileAccess(rollbackPathOf(file).c_str(), 0) != 0) return;
    const auto lock = ExclusiveFileLock::tryLock(path);
    // Without the lock nothing is done, because the record may belong to an edit that is still
    // running.
    if (lock) recoverInterruptedEditLocked(file);
}

}  // namespace notecore
