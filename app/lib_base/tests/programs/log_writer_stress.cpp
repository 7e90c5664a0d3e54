// Threads logging through the application log's writer at once, every line checked:
//   log_writer_stress [--runs <n>] [--threads <t>] [--lines <l>] [--limit <seconds>]
// Each run is a child of this program with a data folder of its own, in which t threads log l
// lines each through ALog, each line after 5 µs of work; then the child flushes the log and
// ends. A run passes when the child ends within the limit with status 0 and the log holds every
// line once, each thread's lines in the order it logged them. Prints one line per run, then
// "<n> passed, <m> failed"; the exit status is 1 when a run failed. Defaults: 20 runs of 8
// threads logging 1,000,000 lines each, 180 s per run (pinned to one CPU a run takes about 45 s).
// Pinned to one CPU (taskset -c 2 log_writer_stress), the loggers and the writer take turns on
// it, so each of them is preempted at any point of the hand-over, as on a busy one-core machine.

#include "lib_base/alog.h"
#include "lib_base/log_writer.h"

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::chrono::microseconds kWorkBetweenLines{5};
constexpr std::string_view kMarker = " - stress ";  // the call site's end, then the message

struct Options {
    long runs = 20;
    long threads = 8;
    long lines = 1000000;
    long limitSeconds = 180;
};

bool readNumber(std::string_view text, long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool readOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        long* target = name == "--runs" ? &options.runs
                     : name == "--threads" ? &options.threads
                     : name == "--lines" ? &options.lines
                     : name == "--limit" ? &options.limitSeconds
                     : nullptr;
        if (target == nullptr || !readNumber(argv[i + 1], *target)) return false;
    }
    return argc % 2 == 1;
}

// Work of the caller's own between two of its lines, as the app's callers have: the writer
// catches up and sleeps between lines, so a line may be the one that has to wake it.
void workBetweenLines() {
    const auto until = std::chrono::steady_clock::now() + kWorkBetweenLines;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// The child: the loggers start together and log "stress <thread> <number>", each line after a
// few microseconds of work.
int logLines(long threads, long lines) {
    const QString prefix = QStringLiteral("stress ");
    const QString space = QStringLiteral(" ");
    std::latch start(threads);
    std::vector<std::thread> loggers;
    for (long thread = 0; thread < threads; ++thread) {
        loggers.emplace_back([&, thread] {
            start.arrive_and_wait();
            for (long number = 0; number < lines; ++number) {
                workBetweenLines();
                iw::ALog(iw::LogMessage::joined(prefix, thread, space, number), iw::ALogMode::info);
            }
        });
    }
    for (std::thread& logger : loggers) logger.join();
    return iw::LogWriter::instance().flush(std::chrono::minutes(10)) ? 0 : 2;
}

// Reads the run's log files (one per local date, oldest first) and checks that each thread's
// lines come once each, numbered 0, 1, 2, ... Empty when they do, else the first fault.
std::string checkLog(const fs::path& logFolder, long threads, long lines) {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(logFolder, missing)) files.push_back(entry.path());
    if (files.empty()) return "no log file in " + logFolder.string();
    std::sort(files.begin(), files.end());
    std::vector<long> next(static_cast<std::size_t>(threads), 0);
    std::string line;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        while (std::getline(in, line)) {
            const std::size_t at = line.find(kMarker);
            const char* begin = line.data() + (at == std::string::npos ? line.size() : at + kMarker.size());
            const char* end = line.data() + line.size();
            long thread = -1;
            long number = -1;
            const auto afterThread = std::from_chars(begin, end, thread);
            const bool read = afterThread.ec == std::errc() && afterThread.ptr != end && *afterThread.ptr == ' ' &&
                              std::from_chars(afterThread.ptr + 1, end, number).ptr == end;
            if (!read || thread < 0 || thread >= threads) return "a line not logged here: " + line.substr(0, 160);
            long& expected = next[static_cast<std::size_t>(thread)];
            if (number != expected) {
                return "thread " + std::to_string(thread) + ": line " + std::to_string(number) + " where line " +
                       std::to_string(expected) + " was due";
            }
            ++expected;
        }
    }
    for (long thread = 0; thread < threads; ++thread) {
        const long written = next[static_cast<std::size_t>(thread)];
        if (written != lines) {
            return "thread " + std::to_string(thread) + ": " + std::to_string(written) + " of " + std::to_string(lines) +
                   " lines";
        }
    }
    return {};
}

struct Outcome {
    std::string fault;  // empty when the run passed
    Seconds took{};
};

// Starts the child with XDG_DATA_HOME set to dataFolder.
pid_t startChild(const Options& options, const fs::path& dataFolder) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "XDG_DATA_HOME=", 14) != 0) variables.emplace_back(*variable);
    }
    variables.push_back("XDG_DATA_HOME=" + dataFolder.string());
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string threads = std::to_string(options.threads);
    std::string lines = std::to_string(options.lines);
    char self[] = "/proc/self/exe";
    char child[] = "--child";
    char* argv[] = {self, child, threads.data(), lines.data(), nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

// Waits for the child until the limit; a child still running then is killed.
std::string awaitChild(pid_t pid, std::chrono::steady_clock::time_point deadline, long limitSeconds) {
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0) return std::string("waitpid: ") + std::strerror(errno);
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "no end within " + std::to_string(limitSeconds) + " s (hung)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

Outcome runOnce(const Options& options) {
    std::string pattern = (fs::temp_directory_path() / "log_writer_stress.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {std::string("mkdtemp: ") + std::strerror(errno)};
    const fs::path dataFolder = pattern;
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = startChild(options, dataFolder);
    if (pid < 0) {
        outcome.fault = "cannot start the child";
    } else {
        outcome.fault = awaitChild(pid, started + std::chrono::seconds(options.limitSeconds), options.limitSeconds);
        outcome.took = std::chrono::steady_clock::now() - started;
        if (outcome.fault.empty()) {
            outcome.fault = checkLog(dataFolder / "inkwarden/inkwarden_tandro/log", options.threads, options.lines);
        }
    }
    std::error_code ignored;
    fs::remove_all(dataFolder, ignored);
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    long threads = 0;
    long lines = 0;
    if (argc == 4 && std::string_view(argv[1]) == "--child" && readNumber(argv[2], threads) && readNumber(argv[3], lines)) {
        return logLines(threads, lines);
    }
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: log_writer_stress [--runs <n>] [--threads <t>] [--lines <l>] [--limit <seconds>]\n");
        return 2;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    std::printf("%ld runs of %ld threads x %ld lines, at most %ld s each, on %d CPU(s)\n", options.runs, options.threads,
                options.lines, options.limitSeconds, CPU_COUNT(&cpus));
    std::fflush(stdout);
    long passed = 0;
    for (long run = 1; run <= options.runs; ++run) {
        const Outcome outcome = runOnce(options);
        const double total = static_cast<double>(options.threads * options.lines);
        if (outcome.fault.empty()) {
            ++passed;
            std::printf("run %ld: passed in %.2f s (%.2f M lines/s)\n", run, outcome.took.count(),
                        total / outcome.took.count() / 1e6);
        } else {
            std::printf("run %ld: FAILED after %.2f s: %s\n", run, outcome.took.count(), outcome.fault.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%ld passed, %ld failed\n", passed, options.runs - passed);
    return passed == options.runs ? 0 : 1;
}
