#include "lib_base/database/app_database.h"

#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/app_database_migration.h"

namespace iw::db {
namespace {

bool newDatabaseFlag = false;

}  // namespace

bool isNewDatabase() { return newDatabaseFlag; }
void setIsNewDatabase(bool value) { newDatabaseFlag = value; }

AppDatabase::AppDatabase(QString userId, DatabaseSettings settings) : userId_(std::move(userId)) {
    MigrationContext context{std::move(settings.syncRoot)};
    database_ = connect(userId_, settings.passphrase.toUtf8(),
                        [context](const SqlExecutor& opening, bool isNew) -> QCoro::Task<> {
                            if (isNew) setIsNewDatabase(true);
                            QCoro::Task<> migrating = migrateAppDatabase(opening, context);
                            co_await std::move(migrating);
                        });
    backupHelper_ = std::make_unique<DatabaseBackupHelper>(database_->executor(), userId_);
}

std::unique_ptr<AppDatabase> AppDatabase::user(DatabaseSettings settings) {
    return std::make_unique<AppDatabase>(QStringLiteral("default"), std::move(settings));
}

AppDatabase::~AppDatabase() = default;

}  // namespace iw::db
