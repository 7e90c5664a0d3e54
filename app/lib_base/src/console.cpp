#include "lib_base/console.h"
#include "lib_base/console_to_log.h"

#include "core/log_sink.h"

#include <QDebug>

#include <atomic>
#include <cstdio>

namespace iw {
namespace {

std::atomic<bool> consoleToLog{false};

}  // namespace

void sendConsoleLinesToLog() { consoleToLog.store(true); }

void printToStdout(const QString& line) {
    if (consoleToLog.load(std::memory_order_relaxed)) {
        logToSink(line, ALogMode::debug);
        return;
    }
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void printToDebug(const QString& line) { qDebug().noquote() << line; }

}  // namespace iw
