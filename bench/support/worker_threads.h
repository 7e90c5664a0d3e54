#pragma once
// The on-core time of two worker threads of the process, from the kernel's
// /proc/self/task/<tid>/schedstat: an app database's worker (every statement runs there) and the
// log writer (it formats and writes the queued lines). Their growth over a run is the run's
// database and logging work off the calling thread.
//
//     iw::bench::WorkerThreads workers(database);   // before the run
//     ... run ...
//     workers.report(state);                          // "database_ms", "log_writer_ms"

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/native_connection.h"
#include "test_support/run_task.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace iw::bench {

// A thread's time on a core in milliseconds; 0 when the kernel does not tell.
inline double threadOnCoreMs(pid_t thread) {
    if (thread <= 0) return 0.0;
    std::FILE* file = std::fopen(QStringLiteral("/proc/self/task/%1/schedstat").arg(thread).toLatin1().constData(), "r");
    if (!file) return 0.0;
    unsigned long long onCore = 0;
    const int read = std::fscanf(file, "%llu", &onCore);
    std::fclose(file);
    return read == 1 ? double(onCore) / 1e6 : 0.0;
}

// The process's thread of that name ("log writer"), or 0.
inline pid_t threadNamed(const QString& name) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name) return pid_t(task.toInt());
    }
    return 0;
}

// The thread that runs the database's statements: told by the statement seam of one query.
inline pid_t databaseThread(db::AppDatabase& database) {
    std::atomic<pid_t> thread{0};
    db::NativeConnection::setStatementProbeForTests([&thread](const QString&) { thread = gettid(); });
    test::runTask(database.executor().select(QStringLiteral("SELECT 1")));
    db::NativeConnection::setStatementProbeForTests({});
    return thread;
}

class WorkerThreads {
public:
    explicit WorkerThreads(db::AppDatabase& database)
        : database_(databaseThread(database)), logWriter_(threadNamed(QStringLiteral("log writer"))),
          databaseStart_(threadOnCoreMs(database_)), logWriterStart_(threadOnCoreMs(logWriter_)) {}

    double databaseMs() const { return threadOnCoreMs(database_) - databaseStart_; }
    double logWriterMs() const { return threadOnCoreMs(logWriter_) - logWriterStart_; }
    void report(benchmark::State& state) const {
        state.counters["database_ms"] = databaseMs();
        state.counters["log_writer_ms"] = logWriterMs();
    }

private:
    pid_t database_;
    pid_t logWriter_;
    double databaseStart_;
    double logWriterStart_;
};

}  // namespace iw::bench
