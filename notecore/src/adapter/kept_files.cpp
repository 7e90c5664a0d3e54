#include "adapter/kept_files.h"

#include "adapter/memory_stream.h"
#include "adapter/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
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
#include <utility>
#include <vector>

namespace notecore {
namespace {

thread_local int keptReadsDepth = 0;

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

// Closes the descriptor it holds, if any, on every path out.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~Descriptor() {
        if (descriptor_ >= 0) systemCalls().close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

// A descriptor, not a stream: every stream takes glibc's lock of its list of open streams
// twice, which a search's eight threads would wait on.
Descriptor openForCheck(const std::string& path) {
    return Descriptor(systemCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
}

bool statusOf(const Descriptor& file, FileVersion& version) {
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) return false;
    version = versionOf(status);
    return true;
}

// A query reads a note's footer, its index and a few of its blocks, seldom its page layers: a
// file is kept in chunks of this size as they are read.
constexpr std::size_t kChunkSize = kStreamReadSpan;

// What a kept file costs besides its chunks: its entry, its path and its table of chunks.
constexpr std::size_t kKeptEntryCost = 256;

// The chunks of one version of a file read so far. A chunk the image lacks is read from the
// file through the reader's descriptor, and only while the file is still of that version, so the
// image holds the bytes of one version alone. Its bytes are charged to the account of the kept
// files that hold it. Safe from any thread.
class KeptImage {
public:
    KeptImage(std::size_t size, FileVersion version, bool settled)
        : size_(size), version_(version), settled_(settled), chunks_(chunkCount(size)) {}

    std::size_t size() const { return size_; }
    const FileVersion& version() const { return version_; }
    // settledWhenRead: the file's status alone tells a later version.
    bool settled() const { return settled_; }

    // Copies the length bytes at offset into into, reading the chunks it lacks from file, which
    // is opened by open when it is not yet: false when they cannot be had.
    template <typename Open>
    bool copy(char* into, std::size_t length, std::size_t offset, Descriptor& file, Open open) {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = offset / kChunkSize; length > 0 && index <= (offset + length - 1) / kChunkSize; ++index) {
            if (chunks_[index]) continue;
            if (file.get() < 0) file = open();
            if (!fetch(index, file)) return false;
        }
        copyHeld(into, length, offset);
        return true;
    }

    // The length bytes at offset, when the image holds every one of them.
    std::optional<std::string> held(std::size_t offset, std::size_t length) const {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = offset / kChunkSize; length > 0 && index <= (offset + length - 1) / kChunkSize; ++index)
            if (!chunks_[index]) return std::nullopt;
        std::string bytes(length, '\0');
        copyHeld(bytes.data(), length, offset);
        return bytes;
    }

    std::shared_ptr<const void> result(std::size_t slot) const {
        const std::lock_guard lock(mutex_);
        return results_[slot];
    }
    void keepResult(std::size_t slot, std::shared_ptr<const void> result, std::size_t cost) {
        const std::lock_guard lock(mutex_);
        if (results_[slot]) return;
        results_[slot] = std::move(result);
        held_ += cost;
        if (account_) account_->fetch_add(cost, std::memory_order_relaxed);
    }

    // Charges what the image holds, now and as it grows, to account.
    void chargeTo(std::atomic<std::size_t>& account) {
        const std::lock_guard lock(mutex_);
        account_ = &account;
        account.fetch_add(cost(), std::memory_order_relaxed);
    }
    // Ends the charge: what the image holds now, for the account to take back.
    std::size_t detach() {
        const std::lock_guard lock(mutex_);
        account_ = nullptr;
        return cost();
    }

private:
    static std::size_t chunkCount(std::size_t size) { return (size + kChunkSize - 1) / kChunkSize; }
    std::size_t chunkLength(std::size_t index) const { return std::min(kChunkSize, size_ - index * kChunkSize); }
    std::size_t cost() const { return kKeptEntryCost + chunks_.size() * sizeof(chunks_[0]) + held_; }

    // Copies from the chunks, which hold every byte asked for.
    void copyHeld(char* into, std::size_t length, std::size_t offset) const {
        while (length > 0) {
            const std::size_t index = offset / kChunkSize;
            const std::size_t within = offset % kChunkSize;
            const std::size_t count = std::min(length, chunkLength(index) - within);
            std::memcpy(into, chunks_[index].get() + within, count);
            into += count;
            offset += count;
            length -= count;
        }
    }

    // The read is checked against the version after it: a file written meanwhile is not kept.
    bool fetch(std::size_t index, const Descriptor& file) {
        const std::size_t length = chunkLength(index);
        auto chunk = std::make_unique_for_overwrite<char[]>(length);
        FileVersion after;
        if (!readAt(file.get(), chunk.get(), length, static_cast<off_t>(index * kChunkSize)) || !statusOf(file, after) ||
            !(after == version_))
            return false;
        chunks_[index] = std::move(chunk);
        held_ += length;
        if (account_) account_->fetch_add(length, std::memory_order_relaxed);
        return true;
    }

    const std::size_t size_;
    const FileVersion version_;
    const bool settled_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::array<std::shared_ptr<const void>, kKeptResultSlots> results_;
    std::size_t held_ = 0;  // the chunks' bytes and the results' costs
    std::atomic<std::size_t>* account_ = nullptr;
};

using Image = std::shared_ptr<KeptImage>;


// Counts the drops of kept files, by a write or a change seen: what a thread last read is its own
// to use only while this is as it was when the thread read it.
std::atomic<std::uint64_t> dropCount = 0;

void countDrop() { dropCount.fetch_add(1, std::memory_order_acq_rel); }

// The kept files are spread over shards by path, each with its own lock and its share of the
// bounds, so that the threads of a search, each on a note of its own, seldom meet on one lock.
constexpr std::size_t kShardCount = 8;
constexpr std::size_t kShardFileCount = kKeptFileCount / kShardCount;
constexpr std::size_t kShardByteBudget = kKeptByteBudget / kShardCount;
static_assert(kKeptFileCount % kShardCount == 0);

// One shard. The files not asked for lately go first: a use marks its file, and eviction gives a
// marked file one more turn at the front, unmarked, instead of dropping it. Uses take the lock
// shared; keeping and dropping take it alone.
class KeptShard {
public:
    Image find(const std::string& path) {
        const std::shared_lock lock(mutex_);
        const auto found = entries_.find(path);
        if (found == entries_.end()) return nullptr;
        markUsed(found->second);
        return found->second.image;
    }

    void keep(const std::string& path, Image image) {
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(path); found != entries_.end()) drop(found);
        order_.push_front(path);
        image->chargeTo(bytes_);
        Entry& entry = entries_[path];
        entry.image = std::move(image);
        entry.place = order_.begin();
        count_.store(entries_.size(), std::memory_order_relaxed);
        // The images grow as they are read: the bounds are kept at each new file.
        while (!entries_.empty() && (entries_.size() > kShardFileCount || bytes_.load(std::memory_order_relaxed) > kShardByteBudget))
            evictOne();
    }

    void forget(const std::string& path) {
        // Writes are far more frequent than kept files outside a search: no lock when none is kept.
        if (count_.load(std::memory_order_relaxed) == 0) return;
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(path); found != entries_.end()) drop(found);
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        while (!entries_.empty()) drop(entries_.begin());
    }

    std::size_t count() const { return count_.load(std::memory_order_relaxed); }
    std::size_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

private:
    struct Entry {
        Image image;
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
        bytes_.fetch_sub(entry->second.image->detach(), std::memory_order_relaxed);
        order_.erase(entry->second.place);
        entries_.erase(entry);
        count_.store(entries_.size(), std::memory_order_relaxed);
    }

    std::shared_mutex mutex_;
    Entries entries_;
    std::list<std::string> order_;
    std::atomic<std::size_t> bytes_ = 0;  // what the images hold, charged by them as they grow
    std::atomic<std::size_t> count_ = 0;
};

class KeptFiles {
public:
    Image find(const std::string& path) { return shardOf(path).find(path); }
    void keep(const std::string& path, Image image) { shardOf(path).keep(path, std::move(image)); }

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

    std::size_t bytes() const {
        std::size_t total = 0;
        for (const KeptShard& shard : shards_) total += shard.bytes();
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
    Image image;
    std::uint64_t generation = 0;

    bool holds(const std::string& key, std::uint64_t now) const { return image && generation == now && path == key; }
};
thread_local LastRead lastRead;

// One query's reads of a kept image: the chunks the image lacks come from the descriptor of
// the query's check, or one it opens at the first of them, and only from the version kept. A
// read that cannot be had (the file changed under the query) drops the kept file.
class KeptRead final : public StreamBytes {
public:
    KeptRead(std::string path, Image image, Descriptor file = {})
        : path_(std::move(path)), image_(std::move(image)), file_(std::move(file)) {}

    std::size_t size() const override { return image_->size(); }
    KeptImage& image() const { return *image_; }

    bool copy(char* into, std::size_t length, std::size_t offset) const override {
        // The image's lock guards the descriptor too: a query's streams may be read on two threads.
        if (image_->copy(into, length, offset, file_, [this] { return openAtVersion(); })) return true;
        keptFiles().forget(path_);
        errno = EIO;
        return false;
    }

private:
    Descriptor openAtVersion() const {
        Descriptor file = openForCheck(path_);
        FileVersion now;
        if (!statusOf(file, now) || !(now == image_->version())) return {};
        return file;
    }

    std::string path_;
    Image image_;
    mutable Descriptor file_;
};

using Read = std::shared_ptr<const KeptRead>;

// The file the thread's current query last checked: its later opens in the same query read the
// same version without asking the file system again (a query opens its note up to a dozen times).
struct Checked {
    std::string path;
    Read read;
};
thread_local Checked checkedInQuery;

// Where the footer starts by the tail, or the tail itself when the tail names no footer. A note
// ends in the word "tail" and the footer's offset as a little-endian int32.
std::size_t footerStart(const std::string& tail, std::size_t size) {
    const auto* offset = reinterpret_cast<const unsigned char*>(tail.data()) + 4;
    const std::uint32_t footer = std::uint32_t{offset[0]} | std::uint32_t{offset[1]} << 8 |
                                 std::uint32_t{offset[2]} << 16 | std::uint32_t{offset[3]} << 24;
    return footer < size - tail.size() ? footer : size - tail.size();
}

// True when the image holds the file's footer (every query reads it) and the file has it as well.
bool footerUnchanged(const Descriptor& file, const KeptImage& image) {
    constexpr std::size_t kTailSize = 8;
    const std::size_t size = image.size();
    std::size_t start = 0;
    if (size >= kTailSize) {
        const std::optional<std::string> tail = image.held(size - kTailSize, kTailSize);
        if (!tail) return false;
        start = footerStart(*tail, size);
    }
    const std::optional<std::string> footer = image.held(start, size - start);
    if (!footer) return false;
    std::string onDisk(footer->size(), '\0');
    return readAt(file.get(), onDisk.data(), onDisk.size(), static_cast<off_t>(start)) && onDisk == *footer;
}

// Whether the file at path is of the kept version; a check that opened the file leaves its
// descriptor in opened, for the query's reads.
bool isCurrent(const std::string& path, const KeptImage& image, Descriptor& opened) {
    const FileVersion& version = image.version();
    if (image.settled()) {
        struct stat status {};
        return systemCalls().stat(path.c_str(), &status) == 0 && versionOf(status) == version;
    }
    opened = openForCheck(path);
    FileVersion now;
    return statusOf(opened, now) && now == version && footerUnchanged(opened, image);
}

// The read of the kept image of the file at path when it is of the file as it is now;
// generation is the kept files' one from before the file was looked at. A file never kept costs
// no call to the file system: the rollback records and the other siblings a query asks about
// are never kept.
Read currentRead(const std::string& path, std::uint64_t generation) {
    const Image image = lastRead.holds(path, generation) ? lastRead.image : keptFiles().find(path);
    if (!image) return nullptr;
    Descriptor opened;
    if (!isCurrent(path, *image, opened)) {
        if (lastRead.path == path) lastRead = {};
        keptFiles().forget(path);
        return nullptr;
    }
    lastRead = {path, image, generation};
    return std::make_shared<const KeptRead>(path, image, std::move(opened));
}

// Keeps an image of the file, empty until it is read; none for a file that is not kept
// (missing, not regular or too large).
Read keepNew(const std::string& path, std::uint64_t generation) {
    timespec before{};
    std::timespec_get(&before, TIME_UTC);
    Descriptor file = openForCheck(path);
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kKeptFileSizeLimit)
        return nullptr;
    const FileVersion version = versionOf(status);
    const Image image =
        std::make_shared<KeptImage>(static_cast<std::size_t>(status.st_size), version, settledWhenRead(version, before));
    keptFiles().keep(path, image);
    lastRead = {path, image, generation};
    return std::make_shared<const KeptRead>(path, image, std::move(file));
}

}  // namespace

KeptReads::KeptReads() { ++keptReadsDepth; }
KeptReads::~KeptReads() {
    if (--keptReadsDepth == 0) checkedInQuery = {};
}
bool KeptReads::active() { return keptReadsDepth > 0; }

std::FILE* keptStream(const char* path) {
    if (checkedInQuery.read && checkedInQuery.path == path) return openMemoryStream(checkedInQuery.read);
    const std::string key(path);
    const std::uint64_t generation = keptFiles().generation();
    Read read = currentRead(key, generation);
    if (!read) read = keepNew(key, generation);
    if (!read) return nullptr;
    checkedInQuery = {key, read};
    return openMemoryStream(std::move(read));
}

bool keptVersionCurrent(const char* path) {
    if (!path) return false;
    if (checkedInQuery.read && checkedInQuery.path == path) return true;
    const std::string key(path);
    Read read = currentRead(key, keptFiles().generation());
    if (!read) return false;
    checkedInQuery = {key, std::move(read)};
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

std::shared_ptr<const void> keptResult(std::FILE* stream, std::size_t slot) {
    const auto* read = dynamic_cast<const KeptRead*>(bytesOfStream(stream));
    return read ? read->image().result(slot) : nullptr;
}

void keepResult(std::FILE* stream, std::size_t slot, std::shared_ptr<const void> result, std::size_t cost) {
    if (const auto* read = dynamic_cast<const KeptRead*>(bytesOfStream(stream)))
        read->image().keepResult(slot, std::move(result), cost);
}

std::size_t keptFileCount() { return keptFiles().count(); }
std::size_t keptByteCount() { return keptFiles().bytes(); }

}  // namespace notecore
