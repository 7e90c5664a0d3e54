#include "lib_base/log_writer.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "local_time_of.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

namespace iw {
namespace {

constexpr std::chrono::milliseconds kGathering{2};
constexpr std::uint32_t kBlockLines = 256;
// Empty blocks kept for the next lines; the ones beyond this go after a second without lines.
constexpr std::size_t kSpareBlocks = 64;
constexpr std::chrono::seconds kSpareLinger{1};
// A caller that needs a new block waits while this many full blocks of all threads wait for the
// writer, so a burst that outruns it holds a bounded amount of memory (about 26 MiB).
constexpr std::size_t kMaxQueuedBlocks = 512;
// Bytes handed to the file at once: the system's cost per byte falls until about this size.
constexpr std::size_t kWriteChunk = 256 * 1024;
// Lines waiting after a turn for which the writer starts the next turn without gathering.
constexpr std::uint64_t kFarBehind = 16 * kBlockLines;

std::string dayStamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    const std::tm local = detail::localTimeOf(seconds);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// A queued line and its place among the lines of every thread (0, 1, 2, ... in call order).
// Whole cache lines each, so the writer reading one line shares no cache line with the thread
// writing the next.
struct alignas(64) Entry {
    std::uint64_t sequence;
    LogLine line;
};

// Room for the lines of one thread. That thread constructs the entries in order and publishes
// their count; the writer thread reads the published ones, destroys each once written, and gives
// the block back when it is full and its thread has gone on to the next one. What each side
// writes lies in cache lines of its own.
struct Block {
    alignas(64) std::atomic<std::uint32_t> published{0};
    std::atomic<Block*> next{nullptr};
    alignas(64) std::uint32_t written = 0;  // the writer thread's
    alignas(64) unsigned char room[kBlockLines][sizeof(Entry)];

    Entry* entry(std::uint32_t index) { return std::launder(reinterpret_cast<Entry*>(room[index])); }
};

// The lines of one thread: a chain of blocks, filled at its tail by that thread and read from
// its head by the writer thread. Shared by the thread (until it ends) and the writer.
struct Channel {
    explicit Channel(Block* first) : tail(first), head(first) {}
    ~Channel() {
        for (Block* block = head; block != nullptr;) delete std::exchange(block, block->next.load());
    }
    alignas(64) Block* tail;  // the thread's: the block it fills
    std::uint32_t filled = 0;  // the thread's: entries in tail
    alignas(64) Block* head;  // the writer's: the oldest block not given back
    std::atomic<bool> ended{false};  // the thread queues nothing more here
};

// The calling thread's channel. A plain pointer, so the path of every line reads it without a
// guard; the owner below keeps the channel and marks it ended when the thread ends.
thread_local Channel* threadChannel = nullptr;
thread_local bool threadEnding = false;

struct ChannelOwner {
    std::shared_ptr<Channel> channel;
    ~ChannelOwner() {
        threadChannel = nullptr;
        threadEnding = true;
        if (channel) channel->ended.store(true, std::memory_order_release);
    }
};

}  // namespace

struct LogWriter::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;  // writtenUpTo moved
    std::condition_variable room;     // blocks were given back
    std::vector<std::shared_ptr<Channel>> channels;
    std::vector<Block*> spare;  // empty blocks
    std::size_t blocksInUse = 0;  // blocks of the channels, each holding or awaiting lines
    std::size_t blocksTaken = 0;  // by the threads since the writer's last turn
    bool stopping = false;
    std::uint64_t flushWanted = 0;  // the lines below this number are waited for
    std::uint64_t writtenUpTo = 0;  // every line below this number is written and flushed
    std::string folder;  // looked up at the first write, on the caller's thread
    OpenProbe openProbe;

    // The number of the next line any thread queues; a caller takes its line's number here.
    alignas(64) std::atomic<std::uint64_t> sequence{0};
    // Set by the writer each time it looks for lines before it may block, cleared when it wakes;
    // the caller that clears it wakes the writer.
    alignas(64) std::atomic<bool> sleeping{false};

    // Owned by the writer thread.
    alignas(64) std::uint64_t nextToWrite = 0;
    int file = -1;  // the open log file; each composed chunk goes to it in one write
    std::string openPath;
    std::string chunk;  // the lines being composed, its room kept from turn to turn
    bool failureReported = false;

    std::thread thread;

    ~State() {
        for (Block* block : spare) delete block;
    }

    // A block for a channel. A thread that filled its block waits while the full blocks of all
    // threads are at their bound; a thread's first block is never held back. Locked.
    enum class BlockFor { aFullOne, aNewThread };
    Block* takeBlock(std::unique_lock<std::mutex>& lock, BlockFor use) {
        const auto hasRoom = [this] { return blocksInUse < kMaxQueuedBlocks + channels.size(); };
        if (use == BlockFor::aFullOne && !hasRoom()) {
            // Full blocks wait, so the writer has lines to write: it is woken here rather than
            // trusted to have been woken by an earlier line.
            wake.notify_one();
            room.wait(lock, hasRoom);
        }
        ++blocksInUse;
        ++blocksTaken;
        if (spare.empty()) return new Block;
        Block* block = spare.back();
        spare.pop_back();
        return block;
    }

    void giveBack(Block* block) {
        block->published.store(0, std::memory_order_relaxed);
        block->next.store(nullptr, std::memory_order_relaxed);
        block->written = 0;
        spare.push_back(block);
        --blocksInUse;
    }

    void wakeWriter() {
        { std::lock_guard lock(mutex); }  // the writer either sees the line or already waits
        wake.notify_one();
    }

    // Queues the line in the calling thread's channel: a place in the call order, the entry in
    // the thread's block, then its count published. The thread needs the lock only for a new
    // block (one line in 256) and to wake a sleeping writer.
    void append(Channel& channel, const LogLine& line) {
        if (channel.filled == kBlockLines) {
            std::unique_lock lock(mutex);
            Block* fresh = takeBlock(lock, BlockFor::aFullOne);
            lock.unlock();
            channel.tail->next.store(fresh, std::memory_order_release);
            channel.tail = fresh;
            channel.filled = 0;
        }
        Block& block = *channel.tail;
        // Taken after the block, so nothing waits between taking a number and publishing it.
        const std::uint64_t number = sequence.fetch_add(1, std::memory_order_seq_cst);
        new (block.room[channel.filled]) Entry{number, line};
        block.published.store(++channel.filled, std::memory_order_release);
        // The writer thread read the next entry's room when the block last served; asking for it
        // now lets the next line find it in this core's cache.
        if (channel.filled < kBlockLines) {
            for (std::size_t offset = 0; offset < 192; offset += 64) __builtin_prefetch(block.room[channel.filled] + offset, 1);
        }
        // Pairs with the writer's store of sleeping and its load of sequence: one of the two
        // sees the other's. A flag this caller saw for an earlier sleep only costs the writer a
        // look, since it sets the flag again before it blocks.
        if (sleeping.load(std::memory_order_seq_cst) && sleeping.exchange(false)) wakeWriter();
    }

    std::shared_ptr<Channel> attach() {
        std::unique_lock lock(mutex);
        if (folder.empty()) {
            lock.unlock();
            std::string found = logDir().toStdString();
            lock.lock();
            if (folder.empty()) folder = std::move(found);
        }
        auto channel = std::make_shared<Channel>(takeBlock(lock, BlockFor::aNewThread));
        channels.push_back(channel);
        return channel;
    }

    bool hasUnwritten() const { return sequence.load(std::memory_order_seq_cst) != nextToWrite; }
    bool farBehind() const { return sequence.load(std::memory_order_relaxed) - nextToWrite >= kFarBehind; }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // Evaluated, locked, before every block and after every wake. The flag is set before
            // each look at sequence, so no sleep begins unflagged: a line queued after the look
            // finds the flag set, and a late caller that clears the flag of a later sleep than
            // the one it saw wakes the writer into one more look, which sets it again.
            const auto due = [this] {
                sleeping.store(true, std::memory_order_seq_cst);
                return stopping || flushWanted > nextToWrite || hasUnwritten();
            };
            if (spare.size() > kSpareBlocks && !wake.wait_for(lock, kSpareLinger, due)) {
                for (std::size_t i = kSpareBlocks; i < spare.size(); ++i) delete spare[i];
                spare.resize(kSpareBlocks);
            }
            wake.wait(lock, due);
            sleeping.store(false, std::memory_order_relaxed);
            if (stopping && !hasUnwritten()) break;
            if (!stopping && flushWanted <= nextToWrite && !farBehind()) {
                // Lets the lines of a busy spell gather, so one wake and one flush serve them all,
                // and the writer does not follow a busy thread line by line (both would pass the
                // cache lines of the block between them); a writer that is far behind goes on.
                lock.unlock();
                std::this_thread::sleep_for(kGathering);
                lock.lock();
            }
            // Every line numbered below the end has been taken, and its caller is about to
            // publish it; the lines numbered later wait for the next turn.
            const std::uint64_t end = sequence.load(std::memory_order_acquire);
            std::vector<Channel*> readers;
            readers.reserve(channels.size());
            for (const auto& channel : channels) readers.push_back(channel.get());
            const std::string logFolder = folder;
            const OpenProbe probe = openProbe;
            lock.unlock();

            std::vector<Block*> done;
            writeLines(readers, end, logFolder, probe, done);

            lock.lock();
            writtenUpTo = nextToWrite;
            drained.notify_all();
            for (Block* block : done) giveBack(block);
            releaseEndedChannels();
            if (!done.empty()) room.notify_all();
            keepSpareBlocks(lock);
        }
        closeFile();
    }

    // Keeps as many empty blocks as the threads took during the last turn (up to kSpareBlocks),
    // their memory touched here: a busy thread then finds its next blocks ready, and the first
    // writes into new memory fall on this thread rather than on the caller. Locked.
    void keepSpareBlocks(std::unique_lock<std::mutex>& lock) {
        const std::size_t wanted = std::min(std::exchange(blocksTaken, 0), kSpareBlocks);
        if (spare.size() >= wanted) return;
        const std::size_t missing = wanted - spare.size();
        lock.unlock();
        std::vector<Block*> fresh;
        for (std::size_t i = 0; i < missing; ++i) {
            fresh.push_back(new Block);
            std::memset(fresh.back()->room, 0, sizeof fresh.back()->room);
        }
        lock.lock();
        spare.insert(spare.end(), fresh.begin(), fresh.end());
    }

    // Where the writer stands in one channel during a turn.
    struct Cursor {
        Channel* channel;
        std::uint32_t published;  // of channel->head, as last read
    };

    // The next entry of the cursor's channel that is published, or nullptr; moves the channel's
    // head on over full blocks that the thread has left (into done).
    static Entry* nextEntry(Cursor& cursor, std::vector<Block*>& done) {
        Channel& channel = *cursor.channel;
        for (;;) {
            Block* head = channel.head;
            if (head->written < cursor.published) return head->entry(head->written);
            cursor.published = head->published.load(std::memory_order_acquire);
            if (head->written < cursor.published) return head->entry(head->written);
            if (head->written < kBlockLines) return nullptr;
            Block* next = head->next.load(std::memory_order_acquire);
            if (next == nullptr) return nullptr;
            done.push_back(head);
            channel.head = next;
            cursor.published = 0;
        }
    }

    // Writes the lines numbered from nextToWrite up to end in their call order, taking each from
    // the channel that holds it, and composes them into chunks, each of one module's lines.
    void writeLines(const std::vector<Channel*>& readers, std::uint64_t end, const std::string& logFolder,
                    const OpenProbe& probe, std::vector<Block*>& done) {
        std::vector<Cursor> cursors;
        cursors.reserve(readers.size());
        for (Channel* channel : readers) cursors.push_back({channel, 0});
        std::string& lines = chunk;
        lines.clear();
        lines.reserve(kWriteChunk + 4096);
        QString module;
        std::size_t current = 0;  // the cursor of the last line: a thread's lines mostly follow on
        while (nextToWrite < end) {
            Entry* entry = current < cursors.size() ? nextEntry(cursors[current], done) : nullptr;
            if (entry == nullptr || entry->sequence != nextToWrite) {
                entry = nullptr;
                for (std::size_t i = 0; i < cursors.size() && entry == nullptr; ++i) {
                    Entry* candidate = nextEntry(cursors[i], done);
                    if (candidate != nullptr && candidate->sequence == nextToWrite) {
                        entry = candidate;
                        current = i;
                    }
                }
                if (entry == nullptr) {
                    // Its caller took the number and has yet to publish the line.
                    std::this_thread::yield();
                    continue;
                }
            }
            const LogLine& line = entry->line;
            if (line.module() != module || lines.size() >= kWriteChunk) {
                writeChunk(logFolder, module.toStdString(), lines, probe);
                lines.clear();
                module = line.module();
            }
            line.appendTo(lines);
            lines.push_back('\n');
            entry->~Entry();
            ++cursors[current].channel->head->written;
            ++nextToWrite;
        }
        writeChunk(logFolder, module.toStdString(), lines, probe);
    }

    // Drops the channels of ended threads once their lines are written. Locked.
    void releaseEndedChannels() {
        std::erase_if(channels, [this](const std::shared_ptr<Channel>& channel) {
            if (!channel->ended.load(std::memory_order_acquire)) return false;
            Block* head = channel->head;
            if (head->written != head->published.load(std::memory_order_acquire) ||
                head->next.load(std::memory_order_acquire) != nullptr) {
                return false;
            }
            channel->head = nullptr;
            giveBack(head);
            return true;
        });
    }

    void writeChunk(const std::string& logFolder, const std::string& module, const std::string& lines, const OpenProbe& probe) {
        if (lines.empty()) return;
        const std::string name = (module.empty() ? std::string() : module + "_") + dayStamp(clock().now()) + ".log";
        const std::string path = logFolder + "/" + name;
        if (path != openPath && !openFile(logFolder, path, probe)) return;
        if (!writeAll(lines)) {
            reportFailure(path, "write");
            closeFile();
            return;
        }
        failureReported = false;
    }

    // Hands the whole chunk to the file, in one call unless the system takes less.
    bool writeAll(const std::string& lines) {
        const char* from = lines.data();
        std::size_t left = lines.size();
        while (left > 0) {
            const ssize_t written = ::write(file, from, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            from += written;
            left -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool openFile(const std::string& logFolder, const std::string& path, const OpenProbe& probe) {
        closeFile();
        std::error_code ignored;
        std::filesystem::create_directories(logFolder, ignored);
        if (probe && !probe(path)) {
            errno = EACCES;
        } else {
            // Owner only, as everything in the application folder; an older file is tightened too.
            file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            if (file >= 0) ::fchmod(file, 0600);
        }
        if (file < 0) {
            reportFailure(path, "open");
            return false;
        }
        openPath = path;
        return true;
    }

    void closeFile() {
        if (file >= 0) ::close(file);
        file = -1;
        openPath.clear();
    }

    // One stderr line per run of failures; the failing line is dropped and the next one retries.
    void reportFailure(const std::string& path, const char* what) {
        if (failureReported) return;
        failureReported = true;
        std::fprintf(stderr, "log: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    }
};

LogWriter& LogWriter::instance() {
    static LogWriter writer;
    return writer;
}

LogWriter::LogWriter() : state_(std::make_unique<State>()) {
    state_->thread = std::thread([state = state_.get()] {
        pthread_setname_np(pthread_self(), "log writer");  // as debuggers and profilers show it
        state->run();
    });
}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void LogWriter::write(const LogLine& line) {
    if (Channel* channel = threadChannel) {
        state_->append(*channel, line);
        return;
    }
    // The thread's first line, or a line while the thread ends (after its channel was marked
    // ended): that one gets a channel of its own, ended at once.
    std::shared_ptr<Channel> channel = state_->attach();
    state_->append(*channel, line);
    if (threadEnding) {
        channel->ended.store(true, std::memory_order_release);
        return;
    }
    thread_local ChannelOwner owner;
    owner.channel = std::move(channel);
    threadChannel = owner.channel.get();
}

bool LogWriter::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    const std::uint64_t wanted = state_->sequence.load(std::memory_order_seq_cst);
    if (state_->writtenUpTo >= wanted) return true;
    state_->flushWanted = std::max(state_->flushWanted, wanted);
    state_->wake.notify_one();
    return state_->drained.wait_for(lock, timeout, [&] { return state_->writtenUpTo >= wanted; });
}

QString LogWriter::fileNameFor(const QString& module, std::chrono::system_clock::time_point at) {
    const QString name = (module.isEmpty() ? QString() : module + QLatin1Char('_')) +
                         QString::fromStdString(dayStamp(at)) + QStringLiteral(".log");
    return logDir() + QLatin1Char('/') + name;
}

void LogWriter::setOpenProbeForTests(OpenProbe probe) {
    std::lock_guard lock(state_->mutex);
    state_->openProbe = std::move(probe);
}

}  // namespace iw
