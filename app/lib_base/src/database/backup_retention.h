#pragma once
// Which backups of the sync table stay in their folder. A full sync writes two of them
// ("file_sync_info_<session>_start.json" and "..._end.json"), so the folder would grow by two
// whole copies of the table at every sync. After each new backup the folder keeps every file of
// the newest syncs (by their newest file's modification time) and any file younger than the
// age limit; the others are removed. The newest backups are always among those kept, so the
// one a scan is about to read (the newest that is not its own sync's) never goes.

#include "core/clock.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace iw::db {

struct BackupRetention {
    int syncs = 10;
    std::chrono::hours youngerThan{7 * 24};
};

// Removes the backups of the folder the rule does not keep, judging their age against now.
// Answers the files it could not remove; files that are not backups are never touched.
QStringList pruneBackups(const QString& folder, TimePoint now, const BackupRetention& rule = {});

}  // namespace iw::db
