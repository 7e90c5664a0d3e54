#include "adapter/memory_stream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>
#include <vector>

namespace notecore {
namespace {

// Who deletes a cursor: its thread's pool while it tracks the stream; a std::fclose of a pooled
// stream or the end of the pool's thread hands it over, and whichever of the two comes second
// deletes it.
enum class Ownership { Pooled, ClosedElsewhere, Orphaned };

struct Cursor {
    std::shared_ptr<const StreamBytes> bytes;
    off64_t at = 0;
    std::atomic<Ownership> ownership = Ownership::Pooled;
};

ssize_t readCursor(void* cookie, char* into, std::size_t length) {
    auto& cursor = *static_cast<Cursor*>(cookie);
    const auto size = static_cast<off64_t>(cursor.bytes->size());
    if (cursor.at >= size) return 0;
    const auto spanLeft = static_cast<off64_t>(kStreamReadSpan) - cursor.at % static_cast<off64_t>(kStreamReadSpan);
    const auto count = static_cast<std::size_t>(std::min({size - cursor.at, static_cast<off64_t>(length), spanLeft}));
    if (!cursor.bytes->copy(into, count, static_cast<std::size_t>(cursor.at))) return -1;
    cursor.at += static_cast<off64_t>(count);
    return static_cast<ssize_t>(count);
}

int seekCursor(void* cookie, off64_t* offset, int whence) {
    auto& cursor = *static_cast<Cursor*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cursor.at : static_cast<off64_t>(cursor.bytes->size());
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    cursor.at = base + *offset;
    *offset = cursor.at;
    return 0;
}

// Only a stream the pool no longer tracks reaches this: closeStream keeps the pool's own open.
int closeCursor(void* cookie) {
    auto* cursor = static_cast<Cursor*>(cookie);
    cursor->bytes.reset();
    if (cursor->ownership.exchange(Ownership::ClosedElsewhere) == Ownership::Orphaned) delete cursor;
    return 0;
}

// A stream over the cursor, or none with the cursor deleted.
std::FILE* openCursor(Cursor* cursor) {
    std::FILE* stream = ::fopencookie(cursor, "rb", {readCursor, nullptr, seekCursor, closeCursor});
    if (!stream) delete cursor;
    return stream;
}

struct PooledStream {
    std::FILE* file;
    Cursor* cursor;
};

// The memory streams of one thread: those handed out and those closed, kept open for the next
// open. glibc links every stream it makes into one list under one lock, at its open and at its
// close, and a search's threads would wait on that lock for every open of a kept file.
class StreamPool {
public:
    static constexpr std::size_t kIdleLimit = 16;

    StreamPool() { alive() = true; }
    ~StreamPool() {
        alive() = false;
        for (const PooledStream& stream : idle_) {
            std::fclose(stream.file);
            delete stream.cursor;
        }
        for (const PooledStream& stream : handedOut_) {
            if (stream.cursor->ownership.exchange(Ownership::Orphaned) == Ownership::ClosedElsewhere) delete stream.cursor;
        }
    }
    StreamPool(const StreamPool&) = delete;
    StreamPool& operator=(const StreamPool&) = delete;

    // False while the thread's pool is being destroyed or already is.
    static bool& alive() {
        thread_local bool isAlive = false;
        return isAlive;
    }

    std::FILE* open(std::shared_ptr<const StreamBytes> bytes) {
        dropClosedElsewhere();
        PooledStream stream{};
        if (!idle_.empty()) {
            stream = idle_.back();
            idle_.pop_back();
            stream.cursor->bytes = std::move(bytes);
            // The buffer was emptied at the close: the seek asks the cursor and clears end and
            // error, as a new stream has them.
            std::fseek(stream.file, 0, SEEK_SET);
            std::clearerr(stream.file);
        } else {
            stream.cursor = new Cursor{std::move(bytes)};
            stream.file = openCursor(stream.cursor);
            if (!stream.file) return nullptr;
        }
        handedOut_.push_back(stream);
        return stream.file;
    }

    const StreamBytes* bytesOf(std::FILE* file) const {
        for (const PooledStream& stream : handedOut_)
            if (stream.file == file && stream.cursor->ownership.load() == Ownership::Pooled) return stream.cursor->bytes.get();
        return nullptr;
    }

    // False for a stream this pool did not hand out.
    bool close(std::FILE* file) {
        dropClosedElsewhere();
        const auto found = std::find_if(handedOut_.begin(), handedOut_.end(),
                                        [file](const PooledStream& stream) { return stream.file == file; });
        if (found == handedOut_.end()) return false;
        const PooledStream stream = *found;
        handedOut_.erase(found);
        // An input stream's flush drops what it has buffered, so the next user reads its own bytes.
        std::fflush(stream.file);
        stream.cursor->bytes.reset();
        if (idle_.size() < kIdleLimit) {
            idle_.push_back(stream);
        } else {
            std::fclose(stream.file);  // leaves the pooled cursor to its pool
            delete stream.cursor;
        }
        return true;
    }

private:
    // A handed-out stream closed with std::fclose is gone; its address may be a new stream's.
    void dropClosedElsewhere() {
        std::erase_if(handedOut_, [](const PooledStream& stream) {
            if (stream.cursor->ownership.load() != Ownership::ClosedElsewhere) return false;
            delete stream.cursor;
            return true;
        });
    }

    std::vector<PooledStream> idle_;
    std::vector<PooledStream> handedOut_;
};

StreamPool* threadPool() {
    thread_local StreamPool pool;
    return StreamPool::alive() ? &pool : nullptr;
}

}  // namespace

std::FILE* openMemoryStream(std::shared_ptr<const StreamBytes> bytes) {
    StreamPool* pool = threadPool();
    if (pool) return pool->open(std::move(bytes));
    return openCursor(new Cursor{std::move(bytes), 0, Ownership::Orphaned});
}

const StreamBytes* bytesOfStream(std::FILE* stream) {
    const StreamPool* pool = threadPool();
    return pool ? pool->bytesOf(stream) : nullptr;
}

int closeStream(std::FILE* stream) {
    if (StreamPool* pool = threadPool(); pool && pool->close(stream)) return 0;
    return std::fclose(stream);
}

}  // namespace notecore
