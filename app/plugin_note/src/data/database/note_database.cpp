/*
 * Keeps an SQLite database with the table upgraded_note and reads a row back by note path. The
 * database object is made on first use, with hooks that open the file and prepare its schema.
 * Query results arrive as variant cells, which the lookup turns into one typed row.
 */
#include <plugin_note/data/database/note_database.h>

#include <core/app_paths.h>
#include <lib_base/database/native_connection.h>
#include <lib_base/local_paths.h>

#include <QDir>
#include <QFileInfo>

namespace iw::note {
namespace {

// A null or non-text cell reads as an empty string instead of throwing.
QString textOf(const db::SqlResult& result, std::size_t row, const char* column) {
    const db::SqlValue& value = result.value(row, QString::fromLatin1(column));
    return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
}

QCoro::Task<> prepareSchema(const db::SqlExecutor& opening) {
    QCoro::Task<db::SqlResult> reading = opening.select(QStringLiteral("PRAGMA user_version"));
    const db::SqlResult version = co_await std::move(reading);
    // SQLite reports user_version 0 for a new file, so 0 means the table is still to be made. With
    // any other number the function stops, so raising schemaVersion alone changes nothing in files
    // already marked.
    if (std::get<std::int64_t>(version.rows.at(0).values.at(0)) != 0) co_return;
    QCoro::Task<db::ExecResult> creating = opening.execute(NoteDatabase::createUpgradedNoteSql);
    co_await std::move(creating);
    QCoro::Task<db::ExecResult> marking =
        opening.execute(QStringLiteral("PRAGMA user_version = %1").arg(NoteDatabase::schemaVersion));
    co_await std::move(marking);
}

}  // namespace

const QString NoteDatabase::createUpgradedNoteSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS upgraded_note (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "file_id TEXT NOT NULL, name TEXT NOT NULL, md5 TEXT NOT NULL, upgraded_path TEXT NOT NULL, "
    "note_path TEXT NOT NULL)");

QString NoteDatabase::filePath() {
    return applicationSupportDir() + QLatin1Char('/') + util::getUserId() + QStringLiteral("/note_db.db");
}

db::Database& NoteDatabase::database() {
    if (!database_) {
        const QString path = filePath();
        // The opening hook holds its own copy of path and does not depend on this local.
        database_ = std::make_unique<db::Database>(db::Database::Setup{
            .openConnection =
                [path] {
                    // SQLite creates a missing file, but not the folders above it.
                    QDir().mkpath(QFileInfo(path).absolutePath());
                    return db::NativeConnection::open(path);
                },
            .prepare = [](const db::SqlExecutor& opening) { return prepareSchema(opening); },
            .name = QStringLiteral("note_db")});
    }
    return *database_;
}

QCoro::Task<std::optional<UpgradedNoteData>> NoteDatabase::getUpgradedNoteBypath(QString notePath) {
    const db::SqlParams byPath{notePath};
    // The table does not make note_path unique, so several rows may match; the lowest id, the
    // earliest inserted, wins.
    QCoro::Task<db::SqlResult> selecting = database().executor().select(
        QStringLiteral("SELECT id, file_id, name, md5, upgraded_path, note_path FROM upgraded_note "
                       "WHERE note_path = ?1 ORDER BY id LIMIT 1"),
        byPath);
    const db::SqlResult result = co_await std::move(selecting);
    if (result.rows.empty()) co_return std::nullopt;
    UpgradedNoteData row;
    row.id = std::get<std::int64_t>(result.value(0, QStringLiteral("id")));
    row.fileId = textOf(result, 0, "file_id");
    row.name = textOf(result, 0, "name");
    row.md5 = textOf(result, 0, "md5");
    row.upgradedPath = textOf(result, 0, "upgraded_path");
    row.notePath = textOf(result, 0, "note_path");
    co_return row;
}

QString UpgradedNoteData::toString() const {
    // The multi-argument arg() fills the markers in one pass, so a name that contains "%1" is not
    // expanded again.
    return QStringLiteral("UpgradedNoteData(id: %1, fileId: %2, name: %3, md5: %4, upgradedPath: %5, notePath: %6)")
        .arg(QString::number(id), fileId, name, md5, upgradedPath, notePath);
}

QVariantMap UpgradedNoteData::toMap() const {
    // std::int64_t is a long on some platforms, which makes the plain QVariant constructor
    // ambiguous; qint64 settles the type.
    return {{QStringLiteral("id"), QVariant::fromValue<qint64>(id)}, {QStringLiteral("fileId"), fileId},
            {QStringLiteral("name"), name},                           {QStringLiteral("md5"), md5},
            {QStringLiteral("upgradedPath"), upgradedPath},           {QStringLiteral("notePath"), notePath}};
}

// Rows that compare equal must hash equal, so a field may be hashed here only if equality compares
// it too.
std::size_t qHash(const UpgradedNoteData& row, std::size_t seed) {
    return qHashMulti(seed, row.id, row.fileId, row.name, row.md5, row.upgradedPath, row.notePath);
}

}  // namespace iw::note
