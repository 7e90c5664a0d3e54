/*
 * Upgrades the stored knowledge rows in three steps, each of which reads the rows it needs into
 * memory before it writes them back. One step patches the metadata row by row, one replaces both
 * tables and refills them with converted values, and one plans a PageRepair per row and then
 * writes the plans as a batch. Exceptions reach the caller, except those raised while that batch
 * runs.
 */
#include "database/knowledge_migration.h"

#include "lib_base/alog.h"
#include "core/clock.h"
#include "lib_base/database/knowledge_pages.h"
#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/database/tables/milliseconds_time.h"
#include "lib_base/database/tables/row_reader.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUuid>

namespace iw::db {
namespace {

using Json = nlohmann::ordered_json;

QCoro::Task<> run(const SqlExecutor& executor, QString sql, SqlParams params = {}) {
    QCoro::Task<ExecResult> running = executor.execute(std::move(sql), std::move(params));
    co_await std::move(running);
}

QCoro::Task<SqlResult> selectAll(const SqlExecutor& executor, QString sql) {
    QCoro::Task<SqlResult> selecting = executor.select(std::move(sql));
    SqlResult result = co_await std::move(selecting);
    co_return result;
}

// The result for a cloud id is repeatable: service id 42 hashes "inkwarden42" to the same 32 hex
// digits on each call. An absent id, or one below 1, gets a new UUID per call.
QString newIdentifier(const std::optional<std::int64_t>& serviceId) {
    if (!serviceId || *serviceId < 1) return QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray text = QByteArrayLiteral("inkwarden") + QByteArray::number(*serviceId);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// ---- version 10 -------------------------------------------------------------------------

const QStringList baseCopiedColumns{
    QStringLiteral("unique_attribute"), QStringLiteral("service_id"),   QStringLiteral("name"),
    QStringLiteral("description"),      QStringLiteral("data_m_d5"),    QStringLiteral("last_sync_data_m_d5"),
    QStringLiteral("state"),            QStringLiteral("sync_state"),   QStringLiteral("creation_time"),
    QStringLiteral("last_modified_time"), QStringLiteral("sync_lock"), QStringLiteral("pending_sync")};
// id is left out, so the rows are numbered anew; an entry still finds its base because that link
// is the text in knowledge_base_unique_attribute, copied unchanged. convertedForCopy recognizes
// time and flag columns by these exact names.
const QStringList entryCopiedColumns{
    QStringLiteral("service_id"),           QStringLiteral("content"),
    QStringLiteral("knowledge_base_unique_attribute"), QStringLiteral("source_type"),
    QStringLiteral("source_path"),          QStringLiteral("source_page"),
    QStringLiteral("metadata"),             QStringLiteral("comment_str"),
    QStringLiteral("comment_handwrite_name"), QStringLiteral("comment_conflict_handwrite_name"),
    QStringLiteral("handwrite_inner_name"), QStringLiteral("data_m_d5"),
    QStringLiteral("last_sync_data_m_d5"),  QStringLiteral("handwrite_m_d5"),
    QStringLiteral("last_sync_handwrite_m_d5"), QStringLiteral("state"),
    QStringLiteral("sync_state"),           QStringLiteral("creation_time"),
    QStringLiteral("last_modified_time"),   QStringLiteral("sync_lock"),
    QStringLiteral("pending_sync")};

// Times before the year 2000 in milliseconds were stored in seconds.
constexpr std::int64_t lastSecondsValue = 946684800000;

// 1700000000 is taken as seconds and becomes 1700000000000, while 1700000000000 is above the limit
// and is kept. NULL, text and floating-point values become the current time, as does a negative
// number so large that the multiplication overflows.
SqlValue timeInMilliseconds(const SqlValue& stored) {
    const auto* integer = std::get_if<std::int64_t>(&stored);
    std::int64_t milliseconds = 0;
    if (integer && *integer > lastSecondsValue) return *integer;
    if (integer && !__builtin_mul_overflow(*integer, std::int64_t{1000}, &milliseconds)) return milliseconds;
    return DateTimeWithMillisecondsConverter::toSql(clock().now());
}

// Only the integer 1 gives 1. The comparison covers the held type too, so NULL, 2, the text "1"
// and the floating-point 1.0 give 0.
SqlValue truthValue(const SqlValue& stored) {
    return std::int64_t{stored == SqlValue(std::int64_t{1}) ? 1 : 0};
}

SqlValue convertedForCopy(const QString& column, const SqlValue& stored) {
    if (column == QLatin1String("creation_time") || column == QLatin1String("last_modified_time"))
        return timeInMilliseconds(stored);
    if (column == QLatin1String("sync_lock") || column == QLatin1String("pending_sync")) return truthValue(stored);
    return stored;
}

// Placeholders and parameters both follow the order of `columns`, so columns a and b give "(a, b)
// VALUES (?, ?)" with a's value bound first. The arguments are taken by value because the
// coroutine still reads them after it has been suspended.
QCoro::Task<> copyRows(const SqlExecutor& executor, QString table, QStringList columns, SqlResult rows) {
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        SqlParams params;
        for (const QString& column : columns) params.push_back(convertedForCopy(column, rows.value(i, column)));
        QCoro::Task<> inserting = run(executor, sql, std::move(params));
        co_await std::move(inserting);
    }
}

// ---- version 11 -------------------------------------------------------------------------

struct PageRepair {
    std::int64_t id = 0;
    std::int64_t sortPage = 0;
    // Empty means source_page stays as stored; writeRepairs then updates sort_page alone.
    std::optional<QString> newSourcePage;
};

// A document excerpt's source page counted from 1, lowered to count from 0: only a plain
// decimal number above 0 is lowered; any other text stays as it is.
std::optional<QString> loweredSourcePage(const std::optional<QString>& sourcePage) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    if (!sourcePage) return std::nullopt;
    const QString trimmed = sourcePage->trimmed();
    if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number <= 0) return std::nullopt;
    return QString::number(number - 1);
}

// The number in source_page comes first, and the metadata is consulted only when that gives 0.
// Source type 1 is the one whose number is lowered by one; other types keep theirs.
PageRepair repairOf(const SqlResult& rows, std::size_t i, bool alreadyDecremented) {
    const RowReader read(rows, i, QString::fromLatin1(KnowledgeTable::tableName));
    PageRepair repair{read.integer("id"), 0, std::nullopt};
    const std::int64_t sourceType = read.integer("source_type");
    const std::optional<QString> sourcePage = read.optionalText("source_page");
    const std::optional<QString> metadata = read.optionalText("metadata");
    const bool hasMetadata = metadata && !metadata->isEmpty();

    // source_page was already lowered for these rows, and lowering it again would shift it once
    // more, so the page comes from the metadata: 5 there gives sort_page 5 and source_page "4".
    // Without a page there, source_page stays and sort_page is 0.
    if (alreadyDecremented && sourceType == 1) {
        const std::int64_t page = hasMetadata ? extractDocPageFromMeta(*metadata) : 0;
        if (page > 0) repair = {repair.id, page, QString::number(page - 1)};
        return repair;
    }
    // This accepts text that loweredSourcePage leaves alone: for source type 1, "p. 12" gives
    // sort_page 11 with source_page unchanged, while "12" gives 11 and "11".
    std::int64_t number = sourcePage && !sourcePage->isEmpty() ? firstDecimalNumber(*sourcePage) : 0;
    if (sourceType == 1 && number > 0) --number;
    if (sourceType == 1 && !alreadyDecremented) repair.newSourcePage = loweredSourcePage(sourcePage);
    repair.sortPage = number;
    // 0 covers text without a number, a page 0, and a document page "1" just lowered to 0; in each
    // case non-empty metadata decides. A newSourcePage set above is kept.
    if (number != 0 || !hasMetadata) return repair;
    QString error;
    const std::optional<Json> object = parseMetadataObject(*metadata, &error);
    if (!object) {
        // Malformed metadata costs the row only its page: sort_page stays 0 and the other rows are
        // still repaired.
        ALog(QStringLiteral("Failed to parse metadata for knowledge id %1: %2").arg(repair.id).arg(error));
        return repair;
    }
    repair.sortPage = pageFromMetadata(sourceType, *object);
    return repair;
}

// Each row is written, even when its sort_page is 0. The shorter statement keeps the stored
// source_page of rows that have no new one.
QCoro::Task<> writeRepairs(const SqlExecutor& executor, std::vector<PageRepair> repairs) {
    for (const PageRepair& repair : repairs) {
        QCoro::Task<> updating =
            repair.newSourcePage
                ? run(executor, QStringLiteral("UPDATE knowledge SET sort_page = ?, source_page = ? WHERE id = ?"),
                      {repair.sortPage, *repair.newSourcePage, repair.id})
                : run(executor, QStringLiteral("UPDATE knowledge SET sort_page = ? WHERE id = ?"), {repair.sortPage, repair.id});
        co_await std::move(updating);
    }
}

QCoro::Task<bool> hasSortPageColumn(const SqlExecutor& executor) {
    QCoro::Task<SqlResult> reading = selectAll(executor, QStringLiteral("PRAGMA table_info(knowledge)"));
    const SqlResult columns = co_await std::move(reading);
    for (std::size_t i = 0; i < columns.rows.size(); ++i)
        if (columns.value(i, QStringLiteral("name")) == SqlValue(QStringLiteral("sort_page"))) co_return true;
    co_return false;
}

}  // namespace

QCoro::Task<> addKnowledgeIdentifiers(const SqlExecutor& executor) {
    QCoro::Task<SqlResult> reading = selectAll(executor, QStringLiteral("SELECT * FROM knowledge"));
    const SqlResult rows = co_await std::move(reading);
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        const RowReader read(rows, i, QString::fromLatin1(KnowledgeTable::tableName));
        const std::int64_t id = read.integer("id");
        const std::optional<std::int64_t> serviceId = read.optionalInteger("service_id");
        const std::optional<QString> stored = read.optionalText("metadata");
        const QString dataMD5 = read.text("data_m_d5");
        // Absent, unparsable or non-object metadata starts as an empty object, so the UPDATE
        // stores a text that holds just the identifier.
        Json metadata = stored ? parseMetadataObject(*stored).value_or(Json::object()) : Json::object();
        if (const auto found = metadata.find("unique_identifier"); found != metadata.end()) {
            if (!found->is_string()) read.fail("metadata", QStringLiteral("holds a unique_identifier that is no text"));
            // A row with a non-empty identifier is left alone, so a repeated run does not replace
            // a random UUID with another one.
            if (!found->get<std::string>().empty()) continue;
        }
        metadata["unique_identifier"] = newIdentifier(serviceId).toStdString();
        const bool inCloud = serviceId && *serviceId >= 1;
        const QString sql = QStringLiteral("UPDATE knowledge SET metadata = ?, data_m_d5 = ?%1 WHERE id = ?")
                                .arg(inCloud ? QStringLiteral(", state = 3, sync_state = 0") : QString());
        QCoro::Task<> updating = run(executor, sql, {QString::fromStdString(metadata.dump()), dataMD5, id});
        co_await std::move(updating);
    }
}

QCoro::Task<> rebuildKnowledgeTables(const SqlExecutor& executor) {
    // A leftover table of either name would make the renames below fail.
    QCoro::Task<> droppingBase = run(executor, QStringLiteral("DROP TABLE IF EXISTS knowledge_base_old"));
    co_await std::move(droppingBase);
    QCoro::Task<> droppingEntries = run(executor, QStringLiteral("DROP TABLE IF EXISTS knowledge_old"));
    co_await std::move(droppingEntries);
    // Both tables must be read before the renames: afterwards their names belong to the new, empty
    // tables, and the copy takes its rows from memory.
    QCoro::Task<SqlResult> readingBases = selectAll(executor, QStringLiteral("SELECT * FROM knowledge_base"));
    const SqlResult bases = co_await std::move(readingBases);
    QCoro::Task<SqlResult> readingEntries = selectAll(executor, QStringLiteral("SELECT * FROM knowledge"));
    const SqlResult entries = co_await std::move(readingEntries);
    ALog(QStringLiteral("Migrating %1 knowledge_base records and %2 knowledge records")
             .arg(bases.rows.size())
             .arg(entries.rows.size()));

    // A coroutine lambda reads its captures through the closure, not from its own frame, so the
    // closure has to live until the transaction has finished. The renames come first because they
    // free the two names for the CREATE statements.
    const SqlExecutor::TransactionBody copy = [bases, entries](const SqlExecutor& inner) -> QCoro::Task<> {
        for (const char* sql : {"ALTER TABLE knowledge_base RENAME TO knowledge_base_old",
                                "ALTER TABLE knowledge RENAME TO knowledge_old"}) {
            QCoro::Task<> renaming = run(inner, QString::fromLatin1(sql));
            co_await std::move(renaming);
        }
        for (const QString& create : {KnowledgeBaseTable::createSql, KnowledgeTable::createSql}) {
            QCoro::Task<> creating = run(inner, create);
            co_await std::move(creating);
        }
        QCoro::Task<> copyingBases = copyRows(inner, QStringLiteral("knowledge_base"), baseCopiedColumns, bases);
        co_await std::move(copyingBases);
        QCoro::Task<> copyingEntries = copyRows(inner, QStringLiteral("knowledge"), entryCopiedColumns, entries);
        co_await std::move(copyingEntries);
        // Reached only when both copies went through; an exception from an insert leaves the body
        // before an old table is dropped.
        for (const char* sql : {"DROP TABLE IF EXISTS knowledge_base_old", "DROP TABLE IF EXISTS knowledge_old"}) {
            QCoro::Task<> dropping = run(inner, QString::fromLatin1(sql));
            co_await std::move(dropping);
        }
    };
    QCoro::Task<> copying = executor.transaction(copy);
    co_await std::move(copying);
    ALog(QStringLiteral("Migration completed successfully"));
}

QCoro::Task<> addKnowledgeSortPages(const SqlExecutor& executor, int fromVersion, std::function<void()> insideBatch) {
    ALog(QStringLiteral("Migrating to version 11: adding sort_page field"));
    QCoro::Task<bool> checking = hasSortPageColumn(executor);
    // Must be asked before the ALTER below: afterwards the column exists in either case, and
    // alreadyDecremented could not tell the two apart.
    const bool columnExisted = co_await std::move(checking);
    if (!columnExisted) {
        QCoro::Task<> adding = run(executor, QStringLiteral("ALTER TABLE knowledge ADD COLUMN sort_page INTEGER NOT NULL DEFAULT 0"));
        co_await std::move(adding);
        ALog(QStringLiteral("Added sort_page column successfully"));
    }
    QCoro::Task<> indexing = run(executor, QStringLiteral("CREATE INDEX IF NOT EXISTS idx_knowledge_sort_page ON knowledge(sort_page)"));
    co_await std::move(indexing);
    // Both conditions are needed: a version 10 table without the column, or an older version that
    // has it, is treated as still counting document pages from 1.
    const bool alreadyDecremented = fromVersion == 10 && columnExisted;

    QCoro::Task<SqlResult> counting = selectAll(executor, QStringLiteral("SELECT COUNT(*) AS c FROM knowledge WHERE sort_page != 0"));
    const SqlResult populated = co_await std::move(counting);
    // One non-zero sort_page is enough to skip the data. A second pass could lower a document's
    // source_page again, from "5" to "4" and then to "3".
    if (populated.value(0, QStringLiteral("c")) != SqlValue(std::int64_t{0})) {
        ALog(QStringLiteral("sort_page already populated, skipping data migration"));
        ALog(QStringLiteral("Migration to version 11 completed"));
        co_return;
    }
    QCoro::Task<SqlResult> reading = selectAll(executor, QStringLiteral("SELECT id, source_page, source_type, metadata FROM knowledge"));
    const SqlResult rows = co_await std::move(reading);
    ALog(QStringLiteral("Migrating %1 knowledge records%2")
             .arg(rows.rows.size())
             .arg(alreadyDecremented ? QStringLiteral(" (source_page already decremented, will repair from metadata)") : QString()));
    std::vector<PageRepair> repairs;
    // Planned outside the try block, so an exception from reading a row reaches the caller, unlike
    // one thrown while writing.
    for (std::size_t i = 0; i < rows.rows.size(); ++i) repairs.push_back(repairOf(rows, i, alreadyDecremented));

    const SqlExecutor::TransactionBody batch = [repairs, insideBatch](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<> writing = writeRepairs(inner, repairs);
        co_await std::move(writing);
        // Runs after the last update but still inside the transaction, so an exception from the
        // callback fails the batch just as a failed UPDATE does.
        if (insideBatch) insideBatch();
    };
    // A failed batch does not stop the upgrade: the error is logged, the function returns
    // normally, and the column and index made above are not part of the batch.
    try {
        QCoro::Task<> updating = executor.transaction(batch);
        co_await std::move(updating);
        ALog(QStringLiteral("Successfully updated sort_page for %1 records").arg(repairs.size()));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("Failed to batch update sort_page: ") + errorText(error), ALogMode::error);
        ALog(QStringLiteral("Stack trace: ") + errorTrace(error).join(u'\n'), ALogMode::error);
    }
    ALog(QStringLiteral("Migration to version 11 completed"));
}

}  // namespace iw::db
