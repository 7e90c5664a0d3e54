/*
 * Opens, measures, writes and closes stdio files through a handle that owns the FILE. Opening
 * normally runs the recovery of an interrupted edit first, so the stream sees the restored file. A
 * write checks its start position and its end before any byte goes out, and leaves the stream open
 * on failure; closing runs its steps in order and empties the handle.
 */
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/edit_rollback.h"
#include "adapter/kept_files.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "adapter/wfile_sync.h"
#include "log/note_log.h"

#include <stdio_ext.h>
#include <sys/stat.h>

#include <limits>
#include <string_view>

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool positionAllowed(long position, WritePosition mode) {
    switch (mode) {
    case WritePosition::AtStart:
        if (position == 0) return true;
        NOTE_LOG(ERROR) << "file handle position is not equal to 0";
        return false;
    case WritePosition::AfterStart:
        if (position > 0) return true;
        NOTE_LOG(ERROR) << "file handle position is less than or equal to 0";
        return false;
    case WritePosition::Anywhere: return true;
    }
    NOTE_LOG(ERROR) << "iwfwrite position mode error:" << static_cast<int>(mode);
    return false;
}

// The end of the write must stay below 2^31; a position that is not a valid int32 counts as
// too large.
bool staysBelowLimit(long position, std::size_t size, std::size_t count) {
    // A failed ftell gives -1, which the Anywhere mode above lets through; it is refused here.
    if (position < 0 || position > std::numeric_limits<std::int32_t>::max()) return false;
    const std::int64_t room = container::kFileSizeLimit - position;
    // Dividing the room avoids a product of size and count that could wrap before it is compared.
    if (size != 0 && count > static_cast<std::uint64_t>(room) / size) return false;
    // The end must stay strictly below the limit: at position 2147483647 one byte of room is left,
    // and a one-byte write is still refused.
    return static_cast<std::int64_t>(size * count) < room;
}

}  // namespace

IwStream& IwStream::operator=(IwStream&& other) noexcept {
    if (this != &other) {
        if (file_) systemCalls().fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        readOnly_ = other.readOnly_;
        knownSize_ = other.knownSize_;
    }
    return *this;
}

IwStream::~IwStream() {
    if (file_) systemCalls().fclose(file_);
}

std::int64_t streamFileSize(std::FILE* file) {
    // A stream over kept bytes has no descriptor: its end is found by seeking, and the position
    // is put back as the fstat path leaves it.
    if (::fileno(file) < 0) {
        const long at = std::ftell(file);
        if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
        const long size = std::ftell(file);
        return std::fseek(file, at, SEEK_SET) == 0 ? size : -1;
    }
    // The size from fstat leaves out bytes still in the stdio buffer, so it is used only when none
    // are pending.
    if (__fpending(file) == 0) {
        struct stat status {};
        if (::fstat(::fileno(file), &status) != 0) return -1;
        return status.st_size;
    }
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

std::int64_t streamFileSize(IwStream& stream) {
    if (stream.readOnly_ && stream.knownSize_ >= 0) return stream.knownSize_;
    const std::int64_t size = streamFileSize(stream.get());
    // A failed query stores -1, which reads as not yet asked, so the next call tries again.
    if (stream.readOnly_) stream.knownSize_ = size;
    return size;
}

IwStream iwfopen(const char* path, const char* mode) {
    const bool readOnly = std::string_view(mode) == "rb";
    // A query answered from kept bytes of the file's current version reads no file: a record
    // written since they were read belongs to an edit that has not changed the file yet.
    if (!(readOnly && KeptReads::active() && keptVersionCurrent(path))) recoverInterruptedEdit(path);
    return IwStream(wfileOpen(path, mode), readOnly);
}

bool iwfwrite(const void* data, std::size_t size, std::size_t count, IwStream& stream, WritePosition position) {
    if (!stream) {
        NOTE_LOG(ERROR) << "stream is nullptr";
        return false;
    }
    if (!data) {
        NOTE_LOG(ERROR) << "ptr is nullptr";
        return false;
    }
    const long at = std::ftell(stream.get());
    if (!positionAllowed(at, position)) return false;
    if (!staysBelowLimit(at, size, count)) {
        NOTE_LOG(ERROR) << "file will larger than 2G";
        return false;
    }
    if (systemCalls().fwrite(data, size, count, stream.get()) != count) {
        NOTE_LOG_SYSTEM_ERROR("fwrite error----errno:", ErrmsgLabel::Comma);
        return false;
    }
    return true;
}

bool iwfclose(IwStream& stream, CloseSteps steps) {
    if (!stream) return true;
    bool succeeded = true;
    if (steps.flush && systemCalls().fflush(stream.get()) != 0) {
        NOTE_LOG_SYSTEM_ERROR("fflush failed-----errno:", ErrmsgLabel::Comma);
        succeeded = false;
    }
    // Sync works on the descriptor and cannot see bytes still in the stdio buffer, so the flush
    // comes first; after a failed flush the sync is skipped.
    if (succeeded && steps.sync && !iwsync(fileno(stream.get()))) {
        NOTE_LOG_SYSTEM_ERROR("iwsync failed-----errno:", ErrmsgLabel::Comma);
        succeeded = false;
    }
    // Only a run without failure may leave the stream open; after a failed step it is closed even
    // when close was not asked for.
    if (succeeded && !steps.close) return true;
    // Releasing before fclose keeps the destructor from closing the same FILE again, even when
    // fclose reports a failure.
    if (systemCalls().fclose(stream.release()) != 0) {
        NOTE_LOG_SYSTEM_ERROR("close file failed-----errno:", ErrmsgLabel::Comma);
        return false;
    }
    return succeeded;
}

}  // namespace notecore
