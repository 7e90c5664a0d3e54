#pragma once
// An append to the end of a note or mark file that either completes or leaves the file as it
// was. The edit writes its blocks, a new footer and a new tail after the old end; if anything
// fails before the new tail is on the device, the file is cut back to the old end and synced,
// so the old footer and tail are the file's last bytes again and the file reads as before.
//
//     AppendTransaction append(path);
//     if (const auto opened = append.open(); opened != AppendOpen::Opened) return ...;
//     writeModuleItemToFile(append.stream(), ...);  // writers close the stream on failure
//     ...
//     if (!append.commit()) return ...;              // flush, sync, close
//
// Leaving the scope without a successful commit rolls back, by path, whether or not a writer
// has already closed the stream.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <string>

namespace notecore {

enum class AppendOpen {
    Opened,
    OpenFailed,  // the file cannot be opened "rb+" (logged with errno)
    TailFailed,  // the tail check or the move to the end failed (logged)
};

class AppendTransaction {
public:
    explicit AppendTransaction(std::string path) : path_(std::move(path)) {}
    AppendTransaction(const AppendTransaction&) = delete;
    AppendTransaction& operator=(const AppendTransaction&) = delete;
    ~AppendTransaction();

    // Opens the file, checks its tail and records the end, where the stream then stands.
    AppendOpen open();
    IwStream& stream() { return stream_; }
    // The end of the file before the first appended byte: the offset of the first new block.
    std::int64_t startOffset() const { return start_; }
    // Flushes, syncs and closes the stream. False after a failure, which rolls back; also
    // false when the stream was closed by a failing writer.
    bool commit();

private:
    void rollBack();

    std::string path_;
    IwStream stream_;
    std::int64_t start_ = 0;
    bool pending_ = false;  // opened, neither committed nor rolled back
};

// Cuts the file at path back to length and syncs it; logs and gives false on failure.
bool truncateFileTo(const std::string& path, std::int64_t length);

}  // namespace notecore
