#include "lib_base/database/app_database_migration.h"

#include "database/knowledge_migration.h"
#include "lib_base/alog.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/database/tables/devices.h"
#include "lib_base/database/tables/download_tasks.h"
#include "lib_base/database/tables/file_sync_info.h"
#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/database/tables/legacy_sync_info.h"
#include "lib_base/database/tables/recent.h"

#include <QDebug>
#include <QRegularExpression>

namespace iw::db {
namespace {

std::function<void(int)>& stepProbe() {
    static std::function<void(int)> probe;
    return probe;
}

void reached(int version) {
    if (stepProbe()) stepProbe()(version);
}

QCoro::Task<> run(const SqlExecutor& executor, QString sql) {
    QCoro::Task<ExecResult> running = executor.execute(std::move(sql));
    co_await std::move(running);
}

QCoro::Task<> createAll(const SqlExecutor& executor) {
    for (const SchemaEntity& entity : allSchemaEntities()) {
        QCoro::Task<> creating = run(executor, entity.createSql);
        co_await std::move(creating);
    }
}

// No upgrade step creates some tables of later versions (download_tasks, devices,
// mobile_inkwarden_sqlite_info), so after the steps every table a new file has and this one
// lacks is created: operations on them would otherwise fail on an upgraded file.
QCoro::Task<> createMissingTables(const SqlExecutor& executor) {
    QCoro::Task<SqlResult> listing = executor.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    const SqlResult existing = co_await std::move(listing);
    QStringList names;
    for (std::size_t i = 0; i < existing.rows.size(); ++i) names << std::get<QString>(existing.value(i, QStringLiteral("name")));
    for (const SchemaEntity& entity : allSchemaEntities()) {
        if (names.contains(entity.tableName)) continue;
        QCoro::Task<> creating = run(executor, entity.createSql);
        co_await std::move(creating);
    }
}

// The legacy record's kind of operation as the current sync table's event type.
std::optional<FileEventType> eventTypeOfOperation(std::int64_t operation) {
    switch (operation) {
    case 1: return FileEventType::create;
    case 2: return FileEventType::delete_;
    case 3: return FileEventType::rename;
    default: return std::nullopt;
    }
}

std::optional<std::int64_t> decimal(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Copies the records of the earlier sync design into file_sync_info; a row that cannot be
// inserted is reported on the console and skipped.
QCoro::Task<> loadDesktopLastVersion(const SqlExecutor& executor, const MigrationContext& context) {
    const QString root = context.syncRoot ? context.syncRoot() : QString();
    QCoro::Task<SqlResult> selecting = executor.select(QStringLiteral("SELECT * FROM inkwarden_sqlite_info"));
    const SqlResult legacy = co_await std::move(selecting);
    for (std::size_t i = 0; i < legacy.rows.size(); ++i) {
        const InkwardenSqliteInfoData row = InkwardenSqliteInfoTable::map(legacy, i);
        const QString relative = relativeSyncPath(root, row.path, row.fileName);
        FileSyncInfoCompanion record;
        record.serverId = std::optional<QString>(row.serverId);
        record.path = row.operation == 2 ? std::optional<QString>() : relative;
        record.lastPath = row.operation == 3 ? std::optional<QString>() : relative;
        record.deletePath = row.operation == 2 ? std::optional<QString>(relative) : std::nullopt;
        record.lastSize = decimal(row.serverSize);
        record.lastMd5 = std::optional<QString>(row.serverSHA);
        record.isFile = row.tag == QLatin1String("file");
        record.eventType = eventTypeOfOperation(row.operation);
        try {
            QCoro::Task<std::int64_t> inserting = insertFileSyncInfo(executor, record);
            co_await std::move(inserting);
        } catch (const std::exception& error) {
            qCritical().noquote() << QStringLiteral("loadLastVersion ") + row.toString() << error.what();
        }
    }
}

QCoro::Task<> upgrade(const SqlExecutor& executor, int from, MigrationContext context) {
    if (from < 2) {
        QCoro::Task<> step = run(executor, InkwardenSqliteInfoTable::createSql);
        co_await std::move(step);
        reached(2);
    }
    if (from < 5) {
        QCoro::Task<> creating = run(executor, RecentFilesTable::createSql);
        co_await std::move(creating);
        // The earlier recent-files table; its rows are not carried over.
        QCoro::Task<> dropping = run(executor, QStringLiteral("DROP TABLE IF EXISTS recent_files"));
        co_await std::move(dropping);
        reached(5);
    }
    if (from < 6) {
        QCoro::Task<> creating = run(executor, FileSyncInfoTable::createSql);
        co_await std::move(creating);
        QCoro::Task<> loading = loadDesktopLastVersion(executor, context);
        co_await std::move(loading);
        reached(6);
    }
    if (from == 6) {
        QCoro::Task<> adding = run(executor, QStringLiteral("ALTER TABLE \"file_sync_info\" ADD COLUMN \"delete_path\" TEXT NULL"));
        co_await std::move(adding);
        QCoro::Task<> filling = run(executor, QStringLiteral(
            "UPDATE file_sync_info SET delete_path = CASE WHEN path IS NULL THEN last_path ELSE NULL END"));
        co_await std::move(filling);
        reached(7);
    }
    if (from < 8) {
        QCoro::Task<> creatingBases = run(executor, KnowledgeBaseTable::createSql);
        co_await std::move(creatingBases);
        QCoro::Task<> creatingEntries = run(executor, KnowledgeTable::createSql);
        co_await std::move(creatingEntries);
        reached(8);
    }
    if (from == 8) {
        QCoro::Task<> identifying = addKnowledgeIdentifiers(executor);
        co_await std::move(identifying);
        reached(9);
    }
    if (from == 8 || from == 9) {
        QCoro::Task<> rebuilding = rebuildKnowledgeTables(executor);
        co_await std::move(rebuilding);
        reached(10);
    }
    if (from >= 8 && from <= 10) {
        QCoro::Task<> paging = addKnowledgeSortPages(executor, from, [] { reached(11); });
        co_await std::move(paging);
    }
}

QCoro::Task<int> storedVersion(const SqlExecutor& executor) {
    QCoro::Task<SqlResult> reading = executor.select(QStringLiteral("PRAGMA user_version"));
    const SqlResult result = co_await std::move(reading);
    co_return static_cast<int>(std::get<std::int64_t>(result.rows.at(0).values.at(0)));
}

}  // namespace

const std::vector<SchemaEntity>& allSchemaEntities() {
    static const std::vector<SchemaEntity> entities{
        {QString::fromLatin1(DevicesTable::tableName), DevicesTable::createSql},
        {QString::fromLatin1(RecentFilesTable::tableName), RecentFilesTable::createSql},
        {QString::fromLatin1(InkwardenSqliteInfoTable::tableName), InkwardenSqliteInfoTable::createSql},
        {QString::fromLatin1(MobileInkwardenSqliteInfoTable::tableName), MobileInkwardenSqliteInfoTable::createSql},
        {QString::fromLatin1(FileSyncInfoTable::tableName), FileSyncInfoTable::createSql},
        {QString::fromLatin1(KnowledgeBaseTable::tableName), KnowledgeBaseTable::createSql},
        {QString::fromLatin1(KnowledgeTable::tableName), KnowledgeTable::createSql},
        {QString::fromLatin1(DownloadTasksTable::tableName), DownloadTasksTable::createSql},
    };
    return entities;
}

QCoro::Task<> migrateAppDatabase(const SqlExecutor& opening, MigrationContext context) {
    QCoro::Task<int> reading = storedVersion(opening);
    const int from = co_await std::move(reading);
    const QString setVersion = QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion);
    if (from == 0) {
        const SqlExecutor::TransactionBody create = [setVersion](const SqlExecutor& inner) -> QCoro::Task<> {
            QCoro::Task<> creating = createAll(inner);
            co_await std::move(creating);
            QCoro::Task<> versioning = run(inner, setVersion);
            co_await std::move(versioning);
        };
        QCoro::Task<> creating = opening.transaction(create);
        co_await std::move(creating);
    } else if (from < schemaVersion) {
        ALog(QStringLiteral("migration from %1 to %2").arg(from).arg(schemaVersion));
        const SqlExecutor::TransactionBody steps = [from, context, setVersion](const SqlExecutor& inner) -> QCoro::Task<> {
            QCoro::Task<> upgrading = upgrade(inner, from, context);
            co_await std::move(upgrading);
            QCoro::Task<> completing = createMissingTables(inner);
            co_await std::move(completing);
            QCoro::Task<> versioning = run(inner, setVersion);
            co_await std::move(versioning);
        };
        QCoro::Task<> upgrading = opening.transaction(steps);
        co_await std::move(upgrading);
    }
    // Outside the transaction: SQLite ignores this pragma inside one.
    QCoro::Task<> hook = run(opening, QStringLiteral("PRAGMA foreign_keys = ON"));
    co_await std::move(hook);
}

QString relativeSyncPath(const QString& root, const QString& path, const QString& fileName) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList rootParts = root.split(separators, Qt::SkipEmptyParts);
    QStringList parts = path.split(separators, Qt::SkipEmptyParts) + fileName.split(separators, Qt::SkipEmptyParts);
    qsizetype shared = 0;
    while (shared < rootParts.size() && shared < parts.size() && rootParts[shared] == parts[shared]) ++shared;
    QStringList relative;
    for (qsizetype i = shared; i < rootParts.size(); ++i) relative << QStringLiteral("..");
    relative += parts.mid(shared);
    return relative.join(u'\\');
}

void setMigrationStepProbeForTests(std::function<void(int reachedVersion)> probe) { stepProbe() = std::move(probe); }

}  // namespace iw::db
