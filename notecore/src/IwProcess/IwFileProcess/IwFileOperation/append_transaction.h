#pragma once
// An append to the end of a note or mark file that either completes or leaves the file as it
// was. The edit writes its blocks, a new footer and a new tail after the old end; if anything
// fails before the new tail is on the device, or the result does not verify, the file is cut
// back to the old end and synced, so the old footer and tail are the file's last bytes again and
// the file reads as before. Both checks, before the first byte and after the sync, read only the
// header, the tails, the footers and the appended blocks (`edit_file_checks.h`). The
// transaction holds the file's lock from open to its end and keeps a rollback record beside the
// file meanwhile (`edit_rollback.h`), so a process killed mid-edit leaves a file that the next
// open puts back as it was.
//
//     AppendTransaction append(path);
//     if (const auto opened = append.open(); opened != AppendOpen::Opened) return ...;
//     writeModuleItemToFile(append.stream(), ...);  // writers close the stream on failure
//     ...
//     if (!append.commit()) return ...;              // flush, sync, close
//
// Leaving the scope without a successful commit rolls back, by path, whether or not a writer
// has already closed the stream.

#include "IwProcess/iwprocessglobal/edit_file_checks.h"
#include "IwProcess/iwprocessglobal/edit_rollback.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "adapter/wfile_lock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace notecore {

enum class AppendOpen {
    Opened,
    OpenFailed,  // the file cannot be opened "rb+", is locked by another edit, or the rollback
                 // record cannot be written (logged)
    TailFailed,  // the file is not a sound file of the current version, or the move to its end
                 // failed (logged); nothing was written
};

class AppendTransaction {
public:
    explicit AppendTransaction(std::string path) : path_(std::move(path)) {}
    AppendTransaction(const AppendTransaction&) = delete;
    AppendTransaction& operator=(const AppendTransaction&) = delete;
    ~AppendTransaction();

    // Takes the lock, puts back an interrupted earlier edit, checks the file, records the end
    // (where the stream then stands) and writes the rollback record.
    AppendOpen open();
    IwStream& stream() { return stream_; }
    // The end of the file before the first appended byte: the offset of the first new block.
    std::int64_t startOffset() const { return start_; }
    // Flushes, syncs and closes the stream, then checks what the edit wrote (checkAfterEdit).
    // False after a failure or a result that does not pass the check, which roll back; also
    // false when the stream was closed by a failing writer.
    bool commit();

private:
    void rollBack();
    void end();

    std::string path_;
    IwStream stream_;
    std::int64_t start_ = 0;
    std::optional<ExclusiveFileLock> lock_;
    std::optional<RollbackRecord> record_;  // written: opened, neither committed nor rolled back
    std::optional<EditBaseline> baseline_;  // what the check before the edit read of the file
};

}  // namespace notecore
