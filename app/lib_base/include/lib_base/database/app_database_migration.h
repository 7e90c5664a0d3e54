#pragma once
// The schema of the app database and its migration strategy: creation of a new file, the
// upgrade steps from older schema versions, and the open hook. The stored version is SQLite's
// user_version.
//
// The whole upgrade and its version write run in one transaction: a failed upgrade leaves the
// file as it was, and the next opening repeats it.

#include "lib_base/database/database.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace iw::db {

inline constexpr int schemaVersion = 11;

struct SchemaEntity {
    QString tableName;
    QString createSql;
};
// The tables of a new file, in creation order.
const std::vector<SchemaEntity>& allSchemaEntities();

struct MigrationContext {
    // The root of the user's sync folder, for the relative paths of the older sync records.
    std::function<QString()> syncRoot;
};

// Creates or upgrades the schema, then runs the open hook ("PRAGMA foreign_keys = ON").
QCoro::Task<> migrateAppDatabase(const SqlExecutor& opening, MigrationContext context);

// The path of `path` joined with `fileName`, relative to `root`, compared by components ("/" and
// "\" both separate) and written with "\" between components.
QString relativeSyncPath(const QString& root, const QString& path, const QString& fileName);

// Test seam: called inside the upgrade with each version a step reached; an exception thrown
// here fails the upgrade.
void setMigrationStepProbeForTests(std::function<void(int reachedVersion)> probe);

}  // namespace iw::db
