/*
 * Sends each log line to the installed writer, or to standard error while there is none. Loggers
 * and setLogSinkWriter may run on different threads: the lock covers only the copy or exchange of
 * the shared pointer.
 */
#include "core/log_sink.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace iw {
namespace {

const char* levelName(ALogMode mode) {
    switch (mode) {
    case ALogMode::debug: return "DEBUG";
    case ALogMode::info: return "INFO";
    case ALogMode::warning: return "WARNING";
    case ALogMode::error: return "ERROR";
    }
    return "";
}

void writeToStderr(const QString& text, ALogMode mode, std::source_location where) {
    std::fprintf(stderr, "%s %s(%u) - %s\n", levelName(mode), where.file_name(), static_cast<unsigned>(where.line()),
                 text.toUtf8().constData());
}

// The writer is shared, so a line being written keeps it alive while another thread replaces it.
std::mutex writerLock;
std::shared_ptr<const LogSinkWriter> installedWriter;

}  // namespace

void logToSink(const QString& text, ALogMode mode, std::source_location where) {
    std::shared_ptr<const LogSinkWriter> writer;
    {
        const std::lock_guard<std::mutex> hold(writerLock);
        writer = installedWriter;
    }
    // Called after the lock is released, so a writer may log or install another writer without
    // deadlock, and a slow one does not block other threads.
    if (writer) (*writer)(text, mode, where);
    else writeToStderr(text, mode, where);
}

void setLogSinkWriter(LogSinkWriter writer) {
    // An empty function becomes a null pointer, which brings standard error back.
    auto replacement = writer ? std::make_shared<const LogSinkWriter>(std::move(writer)) : nullptr;
    const std::lock_guard<std::mutex> hold(writerLock);
    installedWriter = std::move(replacement);
}

}  // namespace iw
