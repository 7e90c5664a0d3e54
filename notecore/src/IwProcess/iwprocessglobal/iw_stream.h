#pragma once
// The stream primitives through which every block of a note file is written: a handle owning
// the open file, the checked write, and the close that flushes, syncs and closes in order.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace notecore {

// Owns one open FILE. Functions that close it clear the handle, so a stream is closed at most
// once; the destructor closes a stream that is still open (without flush or sync).
class IwStream {
public:
    IwStream() = default;
    // A stream opened for reading only keeps the file's size once asked (streamFileSize): the
    // library changes no file it reads through, and its readers check each block against it.
    explicit IwStream(std::FILE* file, bool readOnly = false) : file_(file), readOnly_(readOnly) {}
    IwStream(IwStream&& other) noexcept
        : file_(std::exchange(other.file_, nullptr)), readOnly_(other.readOnly_), knownSize_(other.knownSize_) {}
    IwStream& operator=(IwStream&& other) noexcept;
    IwStream(const IwStream&) = delete;
    IwStream& operator=(const IwStream&) = delete;
    ~IwStream();

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Hands the FILE to the caller, who closes it; the handle is empty afterwards.
    std::FILE* release() { return std::exchange(file_, nullptr); }

private:
    friend std::int64_t streamFileSize(IwStream& stream);

    std::FILE* file_ = nullptr;
    bool readOnly_ = false;
    std::int64_t knownSize_ = -1;  // -1 until asked
};

// Opens by UTF-8 path with a standard mode ("rb", "rb+", "wb+"). A file left by a killed edit
// is put back first (`recoverInterruptedEdit`). Logs nothing else.
IwStream iwfopen(const char* path, const char* mode);

// The size of the open file, or -1 with errno set. Without buffered output the file system is
// asked (one fstat, the position kept); with output pending the stream seeks to its end, which
// writes that output first and leaves the stream there. A seek to the end costs glibc an fstat,
// an lseek and a read of the file's last partial block, so block readers take the size here.
std::int64_t streamFileSize(std::FILE* file);
// The same through the stream: asked once of a stream opened for reading only.
std::int64_t streamFileSize(IwStream& stream);

// Where a write may start.
enum class WritePosition {
    AtStart = 0,     // the header: position 0
    AfterStart = 1,  // every block: position above 0
    Anywhere = 2,    // the copy utilities
};

// Writes count elements of size bytes at the current position. Refuses a wrong position, a
// write whose end would reach 2^31 bytes, an empty handle and missing data. Never closes.
bool iwfwrite(const void* data, std::size_t size, std::size_t count, IwStream& stream, WritePosition position);

struct CloseSteps {
    bool flush = false;
    bool sync = false;
    bool close = false;
};
inline constexpr CloseSteps kFlushSyncClose{.flush = true, .sync = true, .close = true};
inline constexpr CloseSteps kCloseOnly{.close = true};

// Flushes, syncs and closes, as the steps say, in that order. Empty handle: true. Without
// close the stream stays open (true on success). A failed flush or sync still closes the
// stream (once) and gives false; after every close the handle is empty.
bool iwfclose(IwStream& stream, CloseSteps steps);

}  // namespace notecore
