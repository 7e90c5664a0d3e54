#pragma once
// Display texts of the file browser: failures of file operations, byte counts, dates, and the
// search form of a text.

#include "lib_base/date_texts.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>

namespace iw::file_explorer {

// " " and: a file in use (the translated hint), else the disk's message, else the failure's own
// message; each followed by the path it names. Any other failure gives its text.
QString toMessage(const std::exception_ptr& error);
// toMessage without the path.
QString toMessageWithNoPath(const std::exception_ptr& error);
// "<n / 1024^i with two decimals> <unit>" with i = floor(log1024 n) (0 for n <= 0), units B to PB.
QString formatBytes(std::int64_t bytes);
// The text without combining marks.
QString normalize(const QString& text);
// The MD5 of the file as 32 lower-case hex digits; a file that cannot be read fails.
QCoro::Task<QString> getMd5(QString path);

}  // namespace iw::file_explorer
