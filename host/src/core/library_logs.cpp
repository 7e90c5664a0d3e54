#include "host_core/library_logs.h"

#include "core/log_sink.h"

#include <QString>
#include <QtGlobal>
#include <glog/logging.h>

#include <cstdio>

namespace iw::host {
namespace {

ALogMode modeOf(google::LogSeverity severity) {
    switch (severity) {
    case google::GLOG_INFO: return ALogMode::info;
    case google::GLOG_WARNING: return ALogMode::warning;
    default: return ALogMode::error;
    }
}

// Every glog line, as "<file>:<line> <text>", since the sink's own location would be this file.
class SinkOfGlog final : public google::LogSink {
public:
    void send(google::LogSeverity severity, const char*, const char* baseFile, int line, const google::LogMessageTime&,
              const char* message, size_t length) override {
        logToSink(QStringLiteral("%1:%2 %3").arg(QString::fromUtf8(baseFile)).arg(line)
                      .arg(QString::fromUtf8(message, qsizetype(length))),
                  modeOf(severity));
    }
};

void qtMessageToSink(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // A message the log's own writing raises goes to standard error, not round again.
    static thread_local bool writing = false;
    if (writing) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    writing = true;
    switch (type) {
    case QtDebugMsg: logToSink(text, ALogMode::debug); break;
    case QtInfoMsg: logToSink(text, ALogMode::info); break;
    case QtWarningMsg: logToSink(text, ALogMode::warning); break;
    case QtCriticalMsg:
    case QtFatalMsg: logToSink(text, ALogMode::error); break;
    }
    writing = false;
}

}  // namespace

void routeLibraryLogsToSink(const char* programName) {
    if (!google::IsGoogleLoggingInitialized()) google::InitGoogleLogging(programName);
    FLAGS_logtostderr = false;
    FLAGS_alsologtostderr = false;
    FLAGS_stderrthreshold = google::GLOG_FATAL;  // a fatal line ends the program: it still shows
    for (google::LogSeverity severity : {google::GLOG_INFO, google::GLOG_WARNING, google::GLOG_ERROR, google::GLOG_FATAL})
        google::SetLogDestination(severity, "");  // no log files of glog's own
    static SinkOfGlog sink;  // lives as long as glog may log
    google::AddLogSink(&sink);
    qInstallMessageHandler(qtMessageToSink);
}

}  // namespace iw::host
