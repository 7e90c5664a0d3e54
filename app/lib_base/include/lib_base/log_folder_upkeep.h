#pragma once
// Upkeep of the log folder, run once per start while the settings store opens:
//  1. the loose files of every earlier day are packed into that day's archive
//     "logs_<yyyy-MM-dd>.zip" (each file deflated under its file name, with its modification
//     time; the archive's own time is local midnight of the day), a day whose archive already
//     exists keeps its files;
//  2. while the folder holds more than kLogFolderSizeLimit bytes, the oldest files go.
// Today's files and today's archive are never packed or deleted, so lines the log writer adds
// meanwhile are safe. "Today" is the local date of iw::clock().now().

#include <QString>
#include <QtGlobal>

#include <ctime>
#include <functional>

namespace iw {

inline constexpr qint64 kLogFolderSizeLimit = 209'715'200;  // 200 MiB; only a total above it trims

// Packs and trims the log folder; a missing folder is left alone. Blocking (file listing, zip,
// deletion): it runs inside the settings store's opening, which may hand it to a worker thread.
// A file that cannot be added to its archive, or deleted after packing, is logged as
// "zip add failed: <error>" and skipped. Any other failure (an archive that cannot be written,
// "Failed to set file modification time", a file that cannot be trimmed) throws IwError and ends
// the upkeep: later days stay unpacked and nothing is trimmed. The caller logs it.
void cleanOldLogs(const QString& folder);

// Whether a file of the log folder belongs to the current local day: a day archive by the date
// in its name, any other file by its modification time.
bool isToday(const QString& filePath);

// Test seam: sets a file's modification time and says whether it could. nullptr restores the
// real one.
using FileTimeSetter = std::function<bool(const QString& path, std::time_t modified)>;
void setFileTimeSetterForTests(FileTimeSetter setter);

}  // namespace iw
