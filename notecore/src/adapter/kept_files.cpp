#include "adapter/kept_files.h"

#include "adapter/memory_stream.h"
#include "adapter/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace notecore {
namespace {

thread_local int keptReadsDepth = 0;

using Bytes = std::shared_ptr<const ByteBlock>;

// The file the thread's current query last checked: its later opens in the same query take the
// same bytes without asking the file system again (a query opens its note up to a dozen times).
struct Checked {
    std::string path;
    Bytes bytes;
};
thread_local Checked checkedInQuery;

struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileVersion& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileVersion versionOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

std::int64_t nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

// A write gives a file new times unless it falls within the file system's clock tick of the
// write before it. So a file whose times were older than the coarsest tick (FAT's two seconds),
// with room to spare, when it was read is seen changed by its status alone; a file read sooner
// after a write is compared by its footer's bytes as well.
constexpr std::int64_t kSettledAge = 5'000'000'000;

bool settledWhenRead(const FileVersion& version, const timespec& before) {
    return nanoseconds(before) - std::max(nanoseconds(version.modified), nanoseconds(version.changed)) > kSettledAge;
}

// A kept copy of a file.
struct Kept {
    FileVersion version;
    Bytes bytes;
    bool settled = false;  // settledWhenRead
};

// Counts the drops of kept files, by a write or a change seen: what a thread last read is its own
// to use only while this is as it was when the thread read it.
std::atomic<std::uint64_t> dropCount = 0;

void countDrop() { dropCount.fetch_add(1, std::memory_order_acq_rel); }

// The kept files are spread over shards by path, each with its own lock and its share of the
// bounds, so that the threads of a search, each on a note of its own, seldom meet on one lock.
constexpr std::size_t kShardCount = 8;
constexpr std::size_t kShardFileCount = kKeptFileCount / kShardCount;
constexpr std::size_t kShardByteBudget = kKeptByteBudget / kShardCount;
static_assert(kKeptFileCount % kShardCount == 0 && kKeptFileSizeLimit <= kShardByteBudget);

// One shard. The files not asked for lately go first: a use marks its file, and eviction gives a
// marked file one more turn at the front, unmarked, instead of dropping it. Uses take the lock
// shared; keeping and dropping take it alone.
class KeptShard {
public:
    std::optional<Kept> find(const std::string& path) {
        const std::shared_lock lock(mutex_);
        const auto found = entries_.find(path);
        if (found == entries_.end()) return std::nullopt;
        markUsed(found->second);
        return found->second.kept;
    }

    void keep(const std::string& path, Kept kept) {
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(path); found != entries_.end()) drop(found);
        order_.push_front(path);
        bytes_ += kept.bytes->size();
        Entry& entry = entries_[path];
        entry.kept = std::move(kept);
        entry.place = order_.begin();
        count_.store(entries_.size(), std::memory_order_relaxed);
        while (entries_.size() > kShardFileCount || bytes_ > kShardByteBudget) evictOne();
    }

    void forget(const std::string& path) {
        // Writes are far more frequent than kept files outside a search: no lock when none is kept.
        if (count_.load(std::memory_order_relaxed) == 0) return;
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(path); found != entries_.end()) drop(found);
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        entries_.clear();
        order_.clear();
        bytes_ = 0;
        count_.store(0, std::memory_order_relaxed);
    }

    std::size_t count() const { return count_.load(std::memory_order_relaxed); }

private:
    struct Entry {
        Kept kept;
        std::list<std::string>::iterator place;  // the back of order_ is evicted first
        std::atomic<bool> used = false;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    // A store only where the mark is not set yet: a search's threads read its line far more often.
    static void markUsed(Entry& entry) {
        if (!entry.used.load(std::memory_order_relaxed)) entry.used.store(true, std::memory_order_relaxed);
    }

    // Every turn clears a mark, so one pass over the files at most finds one to drop.
    void evictOne() {
        for (;;) {
            const auto oldest = entries_.find(order_.back());
            if (!oldest->second.used.exchange(false, std::memory_order_relaxed)) {
                drop(oldest);
                return;
            }
            order_.splice(order_.begin(), order_, oldest->second.place);
        }
    }

    void drop(Entries::iterator entry) {
        bytes_ -= entry->second.kept.bytes->size();
        order_.erase(entry->second.place);
        entries_.erase(entry);
        count_.store(entries_.size(), std::memory_order_relaxed);
    }

    std::shared_mutex mutex_;
    Entries entries_;
    std::list<std::string> order_;
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> count_ = 0;
};

class KeptFiles {
public:
    std::optional<Kept> find(const std::string& path) { return shardOf(path).find(path); }
    void keep(const std::string& path, Kept kept) { shardOf(path).keep(path, std::move(kept)); }

    void forget(const std::string& path) {
        countDrop();
        shardOf(path).forget(path);
    }

    void clear() {
        countDrop();
        for (KeptShard& shard : shards_) shard.clear();
    }

    std::size_t count() const {
        std::size_t total = 0;
        for (const KeptShard& shard : shards_) total += shard.count();
        return total;
    }

    std::uint64_t generation() const { return dropCount.load(std::memory_order_acquire); }

private:
    KeptShard& shardOf(const std::string& path) { return shards_[std::hash<std::string>{}(path) % kShardCount]; }

    std::array<KeptShard, kShardCount> shards_;
};

KeptFiles& keptFiles() {
    static KeptFiles files;
    return files;
}

// The file this thread read last: a search asks all its questions of one note on one thread,
// and these need not take the kept files' lock, which the search's other threads take too.
struct LastRead {
    std::string path;
    Kept kept;
    std::uint64_t generation = 0;

    bool holds(const std::string& key, std::uint64_t now) const { return kept.bytes && generation == now && path == key; }
};
thread_local LastRead lastRead;

bool readAt(int descriptor, char* into, std::size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t got = ::pread(descriptor, into, length, offset);
        if (got <= 0) return false;
        into += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Where the footer starts by the kept tail, or the tail itself when the tail names no footer.
// A note ends in the word "tail" and the footer's offset as a little-endian int32.
std::size_t footerStart(const ByteBlock& bytes) {
    constexpr std::size_t kTailSize = 8;
    if (bytes.size() < kTailSize) return 0;
    const std::size_t tail = bytes.size() - kTailSize;
    const auto* offset = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - 4;
    const std::uint32_t footer = std::uint32_t{offset[0]} | std::uint32_t{offset[1]} << 8 |
                                 std::uint32_t{offset[2]} << 16 | std::uint32_t{offset[3]} << 24;
    return footer < tail ? footer : tail;
}

bool footerUnchanged(int descriptor, const ByteBlock& bytes) {
    const std::size_t start = footerStart(bytes);
    std::string onDisk(bytes.size() - start, '\0');
    return readAt(descriptor, onDisk.data(), onDisk.size(), static_cast<off_t>(start)) &&
           std::memcmp(onDisk.data(), bytes.data() + start, onDisk.size()) == 0;
}

// The whole file, unless it changed while it was read.
Bytes readWhole(int descriptor, const FileVersion& version) {
    auto bytes = std::make_shared<ByteBlock>(static_cast<std::size_t>(version.size));
    struct stat after {};
    if (!readAt(descriptor, bytes->data(), bytes->size(), 0) || ::fstat(descriptor, &after) != 0 ||
        !(versionOf(after) == version))
        return nullptr;
    return bytes;
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) systemCalls().close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// A descriptor, not a stream: every stream takes glibc's lock of its list of open streams
// twice, which a search's eight threads would wait on.
int openForCheck(const std::string& path) { return systemCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0); }

bool isCurrent(const std::string& path, const Kept& kept) {
    struct stat status {};
    if (kept.settled) return systemCalls().stat(path.c_str(), &status) == 0 && versionOf(status) == kept.version;
    const Descriptor file(openForCheck(path));
    return file.get() >= 0 && ::fstat(file.get(), &status) == 0 && versionOf(status) == kept.version &&
           footerUnchanged(file.get(), *kept.bytes);
}

// The kept bytes of the file at path when they are of the file as it is now; generation is the
// kept files' one from before the file was looked at. A file never kept costs no call to the
// file system: the rollback records and the other siblings a query asks about are never kept.
Bytes currentBytes(const std::string& path, std::uint64_t generation) {
    const std::optional<Kept> kept = lastRead.holds(path, generation) ? lastRead.kept : keptFiles().find(path);
    if (!kept) return nullptr;
    if (!isCurrent(path, *kept)) {
        if (lastRead.path == path) lastRead = {};
        keptFiles().forget(path);
        return nullptr;
    }
    lastRead = {path, *kept, generation};
    return kept->bytes;
}

// Reads the file whole and keeps it; none for a file that is not kept (missing, not regular,
// too large, unreadable or changing).
Bytes readAndKeep(const std::string& path, std::uint64_t generation) {
    timespec before{};
    std::timespec_get(&before, TIME_UTC);
    const Descriptor file(openForCheck(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kKeptFileSizeLimit)
        return nullptr;
    const FileVersion version = versionOf(status);
    Bytes bytes = readWhole(file.get(), version);
    if (!bytes) return nullptr;
    const Kept kept{version, bytes, settledWhenRead(version, before)};
    keptFiles().keep(path, kept);
    lastRead = {path, kept, generation};
    return bytes;
}

}  // namespace

KeptReads::KeptReads() { ++keptReadsDepth; }
KeptReads::~KeptReads() {
    if (--keptReadsDepth == 0) checkedInQuery = {};
}
bool KeptReads::active() { return keptReadsDepth > 0; }

std::FILE* keptStream(const char* path) {
    if (checkedInQuery.bytes && checkedInQuery.path == path) return openMemoryStream(checkedInQuery.bytes);
    const std::string key(path);
    const std::uint64_t generation = keptFiles().generation();
    Bytes bytes = currentBytes(key, generation);
    if (!bytes) bytes = readAndKeep(key, generation);
    if (!bytes) return nullptr;
    checkedInQuery = {key, bytes};
    return openMemoryStream(std::move(bytes));
}

bool keptVersionCurrent(const char* path) {
    if (!path) return false;
    if (checkedInQuery.bytes && checkedInQuery.path == path) return true;
    const std::string key(path);
    Bytes bytes = currentBytes(key, keptFiles().generation());
    if (!bytes) return false;
    checkedInQuery = {key, std::move(bytes)};
    return true;
}

void forgetKeptFile(const char* path) {
    if (!path) return;
    if (checkedInQuery.path == path) checkedInQuery = {};
    if (lastRead.path == path) lastRead = {};
    keptFiles().forget(path);
}

void forgetKeptFiles() {
    checkedInQuery = {};
    lastRead = {};
    keptFiles().clear();
}

std::size_t keptFileCount() { return keptFiles().count(); }

}  // namespace notecore
