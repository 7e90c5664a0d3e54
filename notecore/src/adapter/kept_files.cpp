#include "adapter/kept_files.h"

#include "adapter/memory_stream.h"
#include "adapter/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace notecore {
namespace {

thread_local int keptReadsDepth = 0;

using Bytes = std::shared_ptr<const std::string>;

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

// The least recently used file is at the back of the list.
class KeptFiles {
public:
    Bytes find(const std::string& path, const FileVersion& version) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(path);
        if (found == entries_.end()) return nullptr;
        if (!(found->second.version == version)) {
            drop(found);
            return nullptr;
        }
        order_.splice(order_.begin(), order_, found->second.place);
        return found->second.bytes;
    }

    void keep(const std::string& path, const FileVersion& version, Bytes bytes) {
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(path); found != entries_.end()) drop(found);
        order_.push_front(path);
        bytes_ += bytes->size();
        entries_.emplace(path, Entry{version, std::move(bytes), order_.begin()});
        count_.store(entries_.size(), std::memory_order_relaxed);
        while (entries_.size() > kKeptFileCount || bytes_ > kKeptByteBudget) drop(entries_.find(order_.back()));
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
        FileVersion version;
        Bytes bytes;
        std::list<std::string>::iterator place;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    void drop(Entries::iterator entry) {
        bytes_ -= entry->second.bytes->size();
        order_.erase(entry->second.place);
        entries_.erase(entry);
        count_.store(entries_.size(), std::memory_order_relaxed);
    }

    std::mutex mutex_;
    Entries entries_;
    std::list<std::string> order_;
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> count_ = 0;
};

KeptFiles& keptFiles() {
    static KeptFiles files;
    return files;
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

// Where the footer starts by the kept tail, or the tail itself when the tail names no footer:
// the bytes compared with the disk on every open.
// A note ends in the word "tail" and the footer's offset as a little-endian int32.
std::size_t footerStart(const std::string& bytes) {
    constexpr std::size_t kTailSize = 8;
    if (bytes.size() < kTailSize) return 0;
    const std::size_t tail = bytes.size() - kTailSize;
    const auto* offset = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - 4;
    const std::uint32_t footer = std::uint32_t{offset[0]} | std::uint32_t{offset[1]} << 8 |
                                 std::uint32_t{offset[2]} << 16 | std::uint32_t{offset[3]} << 24;
    return footer < tail ? footer : tail;
}

bool footerUnchanged(int descriptor, const std::string& bytes) {
    const std::size_t start = footerStart(bytes);
    std::string onDisk(bytes.size() - start, '\0');
    return readAt(descriptor, onDisk.data(), onDisk.size(), static_cast<off_t>(start)) &&
           std::memcmp(onDisk.data(), bytes.data() + start, onDisk.size()) == 0;
}

// The whole file, unless it changed while it was read.
Bytes readWhole(int descriptor, const FileVersion& version) {
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(version.size), '\0');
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

}  // namespace

KeptReads::KeptReads() { ++keptReadsDepth; }
KeptReads::~KeptReads() {
    if (--keptReadsDepth == 0) checkedInQuery = {};
}
bool KeptReads::active() { return keptReadsDepth > 0; }

std::FILE* keptStream(const char* path) {
    if (checkedInQuery.bytes && checkedInQuery.path == path) return openMemoryStream(checkedInQuery.bytes);
    // A descriptor, not a stream: every stream takes glibc's lock of its list of open streams
    // twice, which a search's eight threads would wait on.
    const Descriptor file(systemCalls().open(path, O_RDONLY | O_CLOEXEC, 0));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kKeptFileSizeLimit)
        return nullptr;
    const FileVersion version = versionOf(status);
    const std::string key(path);
    Bytes bytes = keptFiles().find(key, version);
    if (bytes && !footerUnchanged(file.get(), *bytes)) {
        keptFiles().forget(key);
        bytes = nullptr;
    }
    if (!bytes) {
        bytes = readWhole(file.get(), version);
        if (!bytes) return nullptr;
        keptFiles().keep(key, version, bytes);
    }
    checkedInQuery = {key, bytes};
    return openMemoryStream(std::move(bytes));
}

void forgetKeptFile(const char* path) {
    if (!path) return;
    if (checkedInQuery.path == path) checkedInQuery = {};
    keptFiles().forget(path);
}

void forgetKeptFiles() {
    checkedInQuery = {};
    keptFiles().clear();
}

std::size_t keptFileCount() { return keptFiles().count(); }

}  // namespace notecore
