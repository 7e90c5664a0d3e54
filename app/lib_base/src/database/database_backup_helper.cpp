/*
 * Saves the rows and schema of the file_sync_info table as a JSON file in a per-user backup folder
 * and then prunes that folder. backupTable drives the work: it gets the folder, reads the rows,
 * takes the time once and asks getTableSchema for the columns, which in turn asks
 * getCreateTableSQL for the CREATE statement. A failed schema read is stored in the backup as an
 * error text, whereas a failure to create the folder, read the rows or write the file is logged
 * and rethrown.
 */
#include "lib_base/database/database_backup_helper.h"

#include "database/backup_retention.h"
#include "database/durable_file.h"
#include "lib_base/alog.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/iw_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::db {
namespace {

// Used for the file name, the table_name entry and the logs. The SQL texts below spell the name
// out themselves, so both must change together.
const QString table = QStringLiteral("file_sync_info");

std::function<void()>& schemaProbe() {
    static std::function<void()> probe;
    return probe;
}

// NULL becomes JSON null and numbers stay numbers. A blob becomes a Base64 string, so the bytes 01
// 02 03 are stored as "AQID" and look like any other text to a reader.
nlohmann::ordered_json jsonOf(const SqlValue& value) {
    struct Json {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(std::int64_t v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        nlohmann::ordered_json operator()(const QString& v) const { return v.toStdString(); }
        nlohmann::ordered_json operator()(const QByteArray& v) const { return v.toBase64().toStdString(); }
    };
    return std::visit(Json{}, value);
}

// Only the integer 1 counts: NULL, the text "1" and the integer 2 all give false.
bool isOne(const SqlValue& value) {
    return std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) == 1;
}

// The file's modification time becomes the backup's own time, the one the folder's retention
// judges its age by.
void stampModified(const QString& path, TimePoint when) {
    const auto sinceEpoch = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    // utimensat wants whole seconds plus a remainder below one second: 5.25 s after the epoch
    // gives 5 and 250000000.
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds);
    const timespec times[2] = {{seconds.count(), nanos.count()}, {seconds.count(), nanos.count()}};
    // A failure is only logged, since the backup is already written; the file then keeps the time
    // of its writing.
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        ALog(QStringLiteral("cannot set the time of ") + path, ALogMode::error);
}

// pruneBackups returns the files it could not remove. They are logged and the new backup still
// counts as made.
void pruneFolderOf(const QString& path, TimePoint now) {
    for (const QString& left : pruneBackups(QFileInfo(path).absolutePath(), now))
        ALog(QStringLiteral("cannot remove the old backup ") + left, ALogMode::error);
}

}  // namespace

// Expects 0 to 999 microseconds, padded to three digits so they extend the fraction: 07.123 with
// 45 gives 07.123045, and with 0 stays 07.123. The text carries no zone offset.
QString backupTimestamp(const QDateTime& local, int microsecondsOfMillisecond) {
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microsecondsOfMillisecond != 0) text += QStringLiteral("%1").arg(microsecondsOfMillisecond, 3, 10, QLatin1Char('0'));
    return text;
}

QCoro::Task<QString> DatabaseBackupHelper::getBackupDirectory() const {
    const QString folder = applicationSupportDir() + u'/' + userId_ + QStringLiteral("/database_backups");
    // mkpath also succeeds when the folder already exists, so this throws only if the folder
    // cannot be made.
    if (!QDir().mkpath(folder)) throw IwError(QStringLiteral("cannot create ") + folder);
    co_return folder;
}

// An empty result covers a missing table, an SQL entry that is not text and a failed query; only
// the last is logged.
QCoro::Task<std::optional<QString>> DatabaseBackupHelper::getCreateTableSQL() const {
    try {
        QCoro::Task<SqlResult> reading = executor_.select(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='file_sync_info'"));
        const SqlResult result = co_await std::move(reading);
        if (result.rows.empty()) co_return std::nullopt;
        const SqlValue& sql = result.rows.front().values.front();
        if (const auto* text = std::get_if<QString>(&sql)) co_return *text;
        co_return std::nullopt;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("获取表 ") + table + QStringLiteral(" 的CREATE SQL失败: ") + QString::fromUtf8(error.what()),
             ALogMode::error);
        co_return std::nullopt;
    }
}

// A std::exception does not leave this method: the result is then an object with just an "error"
// key, so a backup can go on without its schema.
QCoro::Task<nlohmann::ordered_json> DatabaseBackupHelper::getTableSchema() const {
    try {
        if (schemaProbe()) schemaProbe()();
        QCoro::Task<SqlResult> reading = executor_.select(QStringLiteral("PRAGMA table_info(file_sync_info)"));
        const SqlResult info = co_await std::move(reading);
        // Starting as an array makes a table without reported columns give [] and not null.
        nlohmann::ordered_json columns = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < info.rows.size(); ++i) {
            nlohmann::ordered_json column;
            column["name"] = jsonOf(info.value(i, QStringLiteral("name")));
            column["type"] = jsonOf(info.value(i, QStringLiteral("type")));
            column["notnull"] = isOne(info.value(i, QStringLiteral("notnull")));
            column["dflt_value"] = jsonOf(info.value(i, QStringLiteral("dflt_value")));
            column["pk"] = isOne(info.value(i, QStringLiteral("pk")));
            columns.push_back(std::move(column));
        }
        QCoro::Task<std::optional<QString>> creating = getCreateTableSQL();
        const std::optional<QString> sql = co_await std::move(creating);
        nlohmann::ordered_json schema;
        schema["columns"] = std::move(columns);
        // The key is written even without a statement, with null as its value.
        schema["sql"] = sql ? nlohmann::ordered_json(sql->toStdString()) : nlohmann::ordered_json();
        co_return schema;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        ALog(QStringLiteral("获取表 ") + table + QStringLiteral(" 结构信息失败: ") + text, ALogMode::error);
        nlohmann::ordered_json failed;
        failed["error"] = text.toStdString();
        co_return failed;
    }
}

// The suffix is taken by value so that the coroutine's frame owns it across suspensions. An empty
// one gives file_sync_info.json and "a" gives file_sync_info_a.json; using a suffix again replaces
// the earlier backup.
QCoro::Task<QString> DatabaseBackupHelper::backupTable(QString suffix) const {
    try {
        QCoro::Task<QString> locating = getBackupDirectory();
        const QString folder = co_await std::move(locating);
        const QString fileName = suffix.isEmpty() ? table + QStringLiteral(".json")
                                                  : table + u'_' + suffix + QStringLiteral(".json");
        const QString path = folder + u'/' + fileName;

        QCoro::Task<SqlResult> reading = executor_.select(QStringLiteral("SELECT * FROM file_sync_info"));
        const SqlResult rows = co_await std::move(reading);
        // One reading serves backup_time, the file's modification time and the pruning, so the
        // three agree.
        const TimePoint now = clock().now();
        const auto sinceEpoch = now.time_since_epoch();
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch);
        // The remainder is counted in TimePoint's own ticks, which backupTimestamp takes as
        // microseconds: 1234567 ticks of that size split into 1234 ms and 567.
        const int micros = static_cast<int>((sinceEpoch - millis).count());

        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        for (const SqlRow& row : rows.rows) {
            nlohmann::ordered_json record;
            // Values are matched to column names by position, so each row must hold a value for
            // every column.
            for (qsizetype c = 0; c < rows.columns.size(); ++c)
                record[rows.columns[c].toStdString()] = jsonOf(row.values[static_cast<std::size_t>(c)]);
            data.push_back(std::move(record));
        }
        nlohmann::ordered_json backup;
        backup["table_name"] = table.toStdString();
        backup["backup_time"] = backupTimestamp(QDateTime::fromMSecsSinceEpoch(millis.count()), micros).toStdString();
        backup["record_count"] = rows.rows.size();
        backup["data"] = std::move(data);
        QCoro::Task<nlohmann::ordered_json> describing = getTableSchema();
        backup["schema"] = co_await std::move(describing);

        writeFileDurably(path, QByteArray::fromStdString(backup.dump(2)));
        // Stamping must follow the write, which puts a new file at the path, and precede the
        // pruning, which judges age by this time.
        stampModified(path, now);
        pruneFolderOf(path, now);
        ALog(QStringLiteral("表 ") + table + QStringLiteral(" 备份完成，共 ") + QString::number(rows.rows.size()) +
             QStringLiteral(" 条记录，保存至: ") + path);
        co_return path;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ALog(QStringLiteral("备份表 ") + table + QStringLiteral(" 失败: ") + errorText(error) + u' ' +
                 errorTrace(error).join(u'\n'),
             ALogMode::error);
        throw;
    }
}

// The probe runs inside getTableSchema's try block, so a std::exception it throws ends up as the
// schema's "error" text. An empty function removes the probe.
void DatabaseBackupHelper::setSchemaProbeForTests(std::function<void()> probe) { schemaProbe() = std::move(probe); }

}  // namespace iw::db
