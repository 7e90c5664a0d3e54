#pragma once
// What makes an edit in place survive a killed process. A note or mark changed in place (blocks,
// footer and tail appended after the old end, or a new header written at offset 0) reads as
// nothing while the edit is half done: its end no longer leads to a footer. So before the
// edit's first byte, "<file>.rollback" records the file's length, its header and the 8 bytes
// before its end, and is synced with its folder; it is removed once the edited file is on the
// device. A record found later belongs to an edit that never finished: the file is cut back to
// the recorded length and given its recorded header, so it reads exactly as before that edit.
//
// Every open of a file by the library (iwfopen) and every edit looks for a record first, under
// the file's lock (`ExclusiveFileLock`); an edit holds that lock from its record to its end, so
// a record of a live edit is never acted on. A query answered from the kept bytes of a file's
// current version (adapter/kept_files.h) reads no file and looks for none. A record whose file
// no longer has the recorded bytes before the recorded end (the file was replaced meanwhile) is
// dropped and the file kept.
// The record is this library's own file: sync and backup code must leave it alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace notecore {

inline constexpr std::string_view kRollbackSuffix = ".rollback";

std::string rollbackPathOf(const std::string& path);

class RollbackRecord {
public:
    // Reads the file's length, header and last 8 bytes and writes them beside it, synced with
    // the folder. None (logged) when the file cannot be read or the record cannot be written;
    // the file is untouched then.
    static std::optional<RollbackRecord> write(const std::string& path);

    std::int64_t length() const { return length_; }
    // Puts the file back as it was when the record was written, synced, and removes the record.
    // False (the record kept) when the file cannot be put back.
    bool restore() const;
    // Removes the record once the edit is complete on the device, and syncs the folder.
    bool remove() const;

private:
    friend bool recoverInterruptedEditLocked(const std::string& path);
    static std::optional<RollbackRecord> read(const std::string& path);
    // Length, header and ending of the file at path_.
    bool readFileState();
    // Cuts and restores the open file: true when done, false when the record does not match the
    // file (nothing changed), none on a failure.
    std::optional<bool> restoreOpened(int descriptor) const;

    std::string path_;
    std::int64_t length_ = 0;
    std::string header_;  // the file's first bytes, up to the header's size
    std::string ending_;  // the bytes before length_, up to 8
};

// For a caller that holds the file's lock: puts back a file whose edit was killed, or drops a
// stale record. False only when a record is there and could neither be applied nor removed.
bool recoverInterruptedEditLocked(const std::string& path);

// The same for any open: takes the file's lock for the time of the recovery and does nothing
// when the file has no record or another holder (a live edit) has the lock.
void recoverInterruptedEdit(const char* path);

}  // namespace notecore
