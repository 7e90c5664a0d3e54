/*
 * Reads only what a log file gained after construction: start_ keeps the file's size at that
 * moment, and later calls read from there.
 */
#include "test_support/log_tail.h"

#include "core/clock.h"
#include "lib_base/log_writer.h"

#include <QFile>

namespace iw::test {

LogTail::LogTail(QString module) : module_(std::move(module)) {
    // Without this flush, earlier lines still buffered would land behind start_ and count as new.
    LogWriter::instance().flush();
    file_ = LogWriter::fileNameFor(module_, clock().now());
    start_ = QFile(file_).size();
}

QStringList LogTail::lines() const {
    LogWriter::instance().flush();
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    file.seek(start_);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList LogTail::matching(const QString& text) const { return lines().filter(text); }

}  // namespace iw::test
