#include "lib_base/log_writer.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "local_time_of.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace iw {
namespace {

constexpr std::chrono::milliseconds kGathering{2};

std::string dayStamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    const std::tm local = detail::localTimeOf(seconds);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

}  // namespace

struct LogWriter::State {
    // Lines of one module queued one after the other, each ending in a line break.
    struct Pending {
        std::string lines;
        std::string module;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Pending> queue;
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
        std::unique_lock lock(mutex);
        for (;;) {
            sleeping = true;
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            sleeping = false;
            if (queue.empty() && stopping) break;
            if (!stopping) {
                // Lets the lines of a busy spell gather, so one wake and one flush serve them all.
                lock.unlock();
                std::this_thread::sleep_for(kGathering);
                lock.lock();
            }
            std::deque<Pending> batch;
            batch.swap(queue);
            writing = true;
            const std::string logFolder = folder;
            const OpenProbe probe = openProbe;
            lock.unlock();
            for (const Pending& pending : batch) writeLine(logFolder, pending, probe);
            flushFile();
            lock.lock();
            writing = false;
            if (queue.empty()) drained.notify_all();
        }
        closeFile();
    }

    void writeLine(const std::string& logFolder, const Pending& pending, const OpenProbe& probe) {
        const std::string name = (pending.module.empty() ? std::string() : pending.module + "_") +
                                 dayStamp(clock().now()) + ".log";
        const std::string path = logFolder + "/" + name;
        if (path != openPath && !openFile(logFolder, path, probe)) return;
        const bool written = std::fwrite(pending.lines.data(), 1, pending.lines.size(), file) == pending.lines.size();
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
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void LogWriter::write(const QString& line, const QString& module) {
    const QByteArray text = line.toUtf8();
    const QByteArray moduleName = module.toUtf8();
    std::unique_lock lock(state_->mutex);
    if (state_->folder.empty()) {
        lock.unlock();
        std::string folder = logDir().toStdString();
        lock.lock();
        if (state_->folder.empty()) state_->folder = std::move(folder);
    }
    std::deque<State::Pending>& queue = state_->queue;
    if (queue.empty() || queue.back().module != std::string_view(moduleName.constData(), moduleName.size())) {
        queue.push_back({{}, moduleName.toStdString()});
    }
    queue.back().lines.append(text.constData(), text.size()).push_back('\n');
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
