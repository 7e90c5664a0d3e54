#include "lib_base/log_writer.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "local_time_of.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

namespace iw {
namespace {

constexpr std::chrono::milliseconds kGathering{2};
constexpr std::size_t kBlockLines = 256;
// Empty blocks kept for the next lines; the ones beyond this go after a second without lines.
constexpr std::size_t kSpareBlocks = 64;
constexpr std::chrono::seconds kSpareLinger{1};
// A caller waits while this many blocks wait for the thread, so a burst that outruns the writer
// holds a bounded amount of memory (about 32 MiB waiting, at most as much again being written).
constexpr std::size_t kMaxQueuedBlocks = 512;
constexpr std::size_t kWriteChunk = 64 * 1024;  // bytes handed to the file at once

std::string dayStamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    const std::tm local = detail::localTimeOf(seconds);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

}  // namespace

struct LogWriter::State {
    // The queue holds its lines in blocks of fixed room that come back once written, so a burst
    // of lines moves no line and asks for no new memory while the blocks of the last one remain.
    using Block = std::vector<LogLine>;
    using Blocks = std::vector<std::unique_ptr<Block>>;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::condition_variable taken;  // the thread took the queue
    Blocks queue;   // the last block is the one being filled
    Blocks spare;   // empty blocks with their room
    bool writing = false;
    bool sleeping = false;  // the writer thread waits for lines
    bool stopping = false;
    std::string folder;  // looked up at the first write, on the caller's thread
    OpenProbe openProbe;

    // Owned by the writer thread.
    std::FILE* file = nullptr;
    std::string openPath;
    bool failureReported = false;

    std::thread thread;

    // Takes every queued line at once and flushes the file once per batch: a line costs no
    // system call of its own, and a caller wakes the thread only when it sleeps.
    void run() {
        Blocks batch;
        std::unique_lock lock(mutex);
        for (;;) {
            sleeping = true;
            const auto due = [this] { return stopping || !queue.empty(); };
            if (spare.size() > kSpareBlocks && !wake.wait_for(lock, kSpareLinger, due)) spare.resize(kSpareBlocks);
            wake.wait(lock, due);
            sleeping = false;
            if (queue.empty() && stopping) break;
            if (!stopping) {
                // Lets the lines of a busy spell gather, so one wake and one flush serve them all.
                lock.unlock();
                std::this_thread::sleep_for(kGathering);
                lock.lock();
            }
            batch.swap(queue);
            taken.notify_all();
            writing = true;
            const std::string logFolder = folder;
            const OpenProbe probe = openProbe;
            lock.unlock();
            writeBatch(logFolder, batch, probe);
            flushFile();
            for (const auto& block : batch) block->clear();
            lock.lock();
            for (auto& block : batch) spare.push_back(std::move(block));
            batch.clear();
            writing = false;
            if (queue.empty()) drained.notify_all();
        }
        closeFile();
    }

    // Composes the lines and writes them in chunks, each of one module's lines.
    void writeBatch(const std::string& logFolder, const Blocks& batch, const OpenProbe& probe) {
        std::string lines;
        lines.reserve(kWriteChunk + 4096);
        QString module;
        for (const auto& block : batch) {
            for (const LogLine& line : *block) {
                if (line.module() != module || lines.size() >= kWriteChunk) {
                    writeLines(logFolder, module.toStdString(), lines, probe);
                    lines.clear();
                    module = line.module();
                }
                const QByteArray text = line.text().toUtf8();
                lines.append(text.constData(), text.size()).push_back('\n');
            }
        }
        writeLines(logFolder, module.toStdString(), lines, probe);
    }

    void writeLines(const std::string& logFolder, const std::string& module, const std::string& lines, const OpenProbe& probe) {
        if (lines.empty()) return;
        const std::string name = (module.empty() ? std::string() : module + "_") + dayStamp(clock().now()) + ".log";
        const std::string path = logFolder + "/" + name;
        if (path != openPath && !openFile(logFolder, path, probe)) return;
        const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
        if (!written) {
            reportFailure(path, "write");
            closeFile();
            return;
        }
        failureReported = false;
    }

    void flushFile() {
        if (!file || std::fflush(file) == 0) return;
        reportFailure(openPath, "write");
        closeFile();
    }

    bool openFile(const std::string& logFolder, const std::string& path, const OpenProbe& probe) {
        closeFile();
        std::error_code ignored;
        std::filesystem::create_directories(logFolder, ignored);
        if (probe && !probe(path)) {
            errno = EACCES;
        } else {
            file = std::fopen(path.c_str(), "ab");
        }
        if (!file) {
            reportFailure(path, "open");
            return false;
        }
        openPath = path;
        return true;
    }

    void closeFile() {
        if (file) std::fclose(file);
        file = nullptr;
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
    std::unique_lock lock(state_->mutex);
    if (state_->folder.empty()) {
        lock.unlock();
        std::string folder = logDir().toStdString();
        lock.lock();
        if (state_->folder.empty()) state_->folder = std::move(folder);
    }
    State::Blocks& queue = state_->queue;
    if (queue.empty() || queue.back()->size() == kBlockLines) {
        state_->taken.wait(lock, [&] { return queue.size() < kMaxQueuedBlocks; });
        if (state_->spare.empty()) {
            queue.push_back(std::make_unique<State::Block>());
            queue.back()->reserve(kBlockLines);
        } else {
            queue.push_back(std::move(state_->spare.back()));
            state_->spare.pop_back();
        }
    }
    queue.back()->push_back(line);
    const bool wakeWriter = std::exchange(state_->sleeping, false);
    lock.unlock();
    if (wakeWriter) state_->wake.notify_one();
}

bool LogWriter::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->drained.wait_for(lock, timeout, [this] { return state_->queue.empty() && !state_->writing; });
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
