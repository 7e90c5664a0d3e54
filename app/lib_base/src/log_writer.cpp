#include "lib_base/log_writer.h"

#include "core/app_paths.h"
#include "core/clock.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace iw {
namespace {

std::string dayStamp(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

}  // namespace

struct LogWriter::State {
    struct Pending {
        std::string line;
        std::string module;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Pending> queue;
    bool writing = false;
    bool stopping = false;
    std::string folder;  // looked up at the first write, on the caller's thread
    OpenProbe openProbe;

    // Owned by the writer thread.
    std::FILE* file = nullptr;
    std::string openPath;
    bool failureReported = false;

    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty() && stopping) break;
            Pending next = std::move(queue.front());
            queue.pop_front();
            writing = true;
            const std::string logFolder = folder;
            const OpenProbe probe = openProbe;
            lock.unlock();
            writeLine(logFolder, next, probe);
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
        const bool written = std::fwrite(pending.line.data(), 1, pending.line.size(), file) == pending.line.size() &&
                             std::fputc('\n', file) != EOF && std::fflush(file) == 0;
        if (!written) {
            reportFailure(path, "write");
            closeFile();
            return;
        }
        failureReported = false;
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
    std::string folder;
    {
        std::lock_guard lock(state_->mutex);
        folder = state_->folder;
    }
    if (folder.empty()) folder = logDir().toStdString();
    {
        std::lock_guard lock(state_->mutex);
        if (state_->folder.empty()) state_->folder = folder;
        state_->queue.push_back({line.toStdString(), module.toStdString()});
    }
    state_->wake.notify_one();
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
