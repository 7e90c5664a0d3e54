#include "lib_base/database/native_connection.h"

#include "database/sql_functions.h"
#include "database/sql_tokenizer.h"
#include "database/statement_cache.h"
#include "lib_base/database/sql_error.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <utility>

namespace iw::db {
namespace {

constexpr int busyTimeoutMs = 5000;

// Finalizes a statement on every way out.
struct StatementHandle {
    sqlite3_stmt* statement = nullptr;
    ~StatementHandle() { sqlite3_finalize(statement); }
};

// The column's value taken once, its type and content read from it: each column call of the
// statement would look the column up again, and a read of every record makes millions of them.
SqlValue columnValue(sqlite3_stmt* statement, int column) {
    sqlite3_value* value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default: return std::monostate{};
    }
}

int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(statement, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(statement, index, v); }
        int operator()(const QString& v) const {
            const QByteArray utf8 = v.toUtf8();
            return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        int operator()(const QByteArray& v) const {
            return sqlite3_bind_blob(statement, index, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

// A batch's rows outlive its statement, and every row's binding replaces the one before ahead of
// the next step, so their bytes are bound as they are (SQLITE_STATIC: no copy).
int bindBound(sqlite3_stmt* statement, int index, const BatchParams::Bound& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(statement, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(statement, index, v); }
        int operator()(const BatchParams::Utf8Text& v) const {
            return sqlite3_bind_text(statement, index, v.bytes.constData(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        }
        int operator()(const QByteArray& v) const {
            return sqlite3_bind_blob(statement, index, v.constData(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

// A statement for one run: the kept one for its text, else none until the run prepares one.
// After a run that succeeded it is kept again, reset with its bindings cleared (so it holds
// neither a read nor the bound bytes); on any other way out it is finalized.
struct StatementLease {
    StatementCache& cache;
    const QString& sql;
    PreparedStatement prepared;
    bool succeeded = false;
    StatementLease(StatementCache& c, const QString& text) : cache(c), sql(text) {
        if (std::optional<PreparedStatement> kept = cache.take(sql)) prepared = std::move(*kept);
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    ~StatementLease() {
        if (!succeeded || !StatementCache::keepable(sql)) {
            sqlite3_finalize(prepared.statement);
            return;
        }
        sqlite3_reset(prepared.statement);
        sqlite3_clear_bindings(prepared.statement);
        cache.keep(sql, std::move(prepared));
    }
};

bool isInternalTable(const char* name) { return !name || sqlite3_strnicmp(name, "sqlite_", 7) == 0; }

// Set by a test on the UI thread, read by the workers.
std::mutex probeMutex;
NativeConnection::StatementProbe& statementProbe() {
    static NativeConnection::StatementProbe probe;
    return probe;
}

void runStatementProbe(const QString& sql) {
    NativeConnection::StatementProbe probe;
    {
        const std::lock_guard lock(probeMutex);
        probe = statementProbe();
    }
    if (probe) probe(sql);
}

// The database and the journals beside it are the user's alone. SQLite gives a journal made
// later the database file's mode, so the file's own mode, set before the first statement, covers
// them; the ones an earlier run left are set too. An in-memory database has no file.
void restrictToOwner(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray file = QFile::encodeName(path) + suffix;
        struct stat status {};
        if (::stat(file.constData(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) != 0600)
            ::chmod(file.constData(), 0600);
    }
}

}  // namespace

void NativeConnection::setStatementProbeForTests(StatementProbe probe) {
    const std::lock_guard lock(probeMutex);
    statementProbe() = std::move(probe);
}

std::unique_ptr<NativeConnection> NativeConnection::open(const QString& path, OpenMode mode) {
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time (its database's worker), so SQLite need not
    // lock it for every call: a read of every record makes millions of them.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == OpenMode::createIfMissing ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw SqlError(code, code, message + QStringLiteral(" (opening ") + path + u')');
    }
    restrictToOwner(path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    registerSqlFunctions(db);
    return std::unique_ptr<NativeConnection>(new NativeConnection(db, path));
}

NativeConnection::NativeConnection(sqlite3* db, QString path)
    : db_(db), path_(std::move(path)), statements_(std::make_unique<StatementCache>(statementsKept)) {
    sqlite3_set_authorizer(db_, &NativeConnection::authorize, this);
}

NativeConnection::~NativeConnection() {
    statements_.reset();  // a statement left unfinalized would keep the connection open
    sqlite3_close_v2(db_);
}

void NativeConnection::key(const QByteArray& passphrase) {
    const int code = sqlite3_key(db_, passphrase.constData(), static_cast<int>(passphrase.size()));
    if (code != SQLITE_OK) fail(code, QStringLiteral("keying the connection"));
}

// Collects the tables the authorizer reports into the outcome while it lives, and notes whether
// SQLite prepared a statement meanwhile (a kept one is authorized again only when SQLite prepares
// it anew). A statement run meanwhile collects its own; the one around it collects on after it.
struct NativeConnection::Collecting {
    NativeConnection& connection;
    StatementOutcome& outcome;
    Collecting* const outer;
    bool prepared = false;
    Collecting(NativeConnection& c, StatementOutcome& o) : connection(c), outcome(o), outer(c.collecting_) {
        connection.collecting_ = this;
    }
    ~Collecting() { connection.collecting_ = outer; }
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;

    // The tables of a statement prepared during the run are the ones collected; a kept statement
    // SQLite did not prepare again reports the ones it was kept with.
    void settle(PreparedStatement& statement) const {
        if (prepared) {
            statement.reads = outcome.reads;
            statement.writes = outcome.writes;
        } else {
            outcome.reads = statement.reads;
            outcome.writes = statement.writes;
        }
    }
};

void NativeConnection::prepareSingle(const QString& sql, sqlite3_stmt** statement) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), statement, &tail);
    if (code != SQLITE_OK) fail(code, sql);
    if (!*statement) throw SqlError(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("empty statement: ") + sql);
    StatementHandle rest;
    sqlite3_prepare_v2(db_, tail, -1, &rest.statement, nullptr);
    if (rest.statement) throw SqlError(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("more than one statement in: ") + sql);
}

void NativeConnection::checkParameterCount(sqlite3_stmt* statement, std::size_t given, const QString& sql) {
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(given))
        throw SqlError(SQLITE_RANGE, SQLITE_RANGE,
                       QStringLiteral("%1 parameters given, %2 expected in: %3").arg(given).arg(expected).arg(sql));
}

void NativeConnection::bindAll(sqlite3_stmt* statement, const SqlParams& params, const QString& sql) {
    checkParameterCount(statement, params.size(), sql);
    for (std::size_t i = 0; i < params.size(); ++i)
        if (const int code = bindValue(statement, static_cast<int>(i) + 1, params[i]); code != SQLITE_OK) fail(code, sql);
}

void NativeConnection::bindRow(sqlite3_stmt* statement, std::span<const BatchParams::Bound> row, const QString& sql) {
    checkParameterCount(statement, row.size(), sql);
    for (std::size_t i = 0; i < row.size(); ++i)
        if (const int code = bindBound(statement, static_cast<int>(i) + 1, row[i]); code != SQLITE_OK) fail(code, sql);
}

StatementRows::StatementRows(NativeConnection& connection, sqlite3_stmt* statement, const QString& sql, int firstCode)
    : connection_(connection), statement_(statement), sql_(sql), code_(firstCode) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) columns_ << QString::fromUtf8(sqlite3_column_name(statement, c));
}

bool StatementRows::next() {
    if (started_ && code_ == SQLITE_ROW) code_ = sqlite3_step(statement_);
    started_ = true;
    if (code_ != SQLITE_ROW && code_ != SQLITE_DONE) connection_.fail(code_, sql_);
    return code_ == SQLITE_ROW;
}

SqlValue StatementRows::value(int column) const { return columnValue(statement_, column); }

bool StatementRows::readInteger(int column, std::optional<std::int64_t>& integer) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: integer.reset(); return true;
    case SQLITE_INTEGER: integer = static_cast<std::int64_t>(sqlite3_value_int64(value)); return true;
    default: return false;
    }
}

bool StatementRows::readUtf8(int column, std::optional<QUtf8StringView>& text) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: text.reset(); return true;
    case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        text.emplace(bytes, sqlite3_value_bytes(value));
        return true;
    }
    default: return false;
    }
}

StatementOutcome NativeConnection::run(const QString& sql, const SqlParams& params) {
    SqlResult result;
    StatementOutcome outcome = runStreamed(sql, params, [&result](StatementRows& rows) {
        result.columns = rows.columns();
        const auto columns = rows.columns().size();
        while (rows.next()) {
            SqlRow row;
            row.values.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) row.values.push_back(rows.value(c));
            result.rows.push_back(std::move(row));
        }
    });
    outcome.result = std::move(result);
    return outcome;
}

StatementOutcome NativeConnection::runStreamed(const QString& sql, const SqlParams& params, const RowsReader& read) {
    runStatementProbe(sql);
    StatementLease leased(*statements_, sql);
    checkDoubleQuotes(sql, leased.prepared.guardedSchemaVersion);
    StatementOutcome outcome;
    Collecting collecting(*this, outcome);
    if (!leased.prepared.statement) prepareSingle(sql, &leased.prepared.statement);
    sqlite3_stmt* statement = leased.prepared.statement;
    bindAll(statement, params, sql);

    // The columns are read after the first step: a kept statement SQLite prepares again there
    // (the schema changed) may have others.
    StatementRows rows(*this, statement, sql, sqlite3_step(statement));
    read(rows);
    if (!rows.started_) rows.next();  // a failed first step fails the run even when nothing was read
    collecting.settle(leased.prepared);
    leased.succeeded = true;
    // SQLite's authorizer reports no column read for "SELECT COUNT(*) FROM t"; the tables such a
    // statement names stand in. Transaction control (no result columns) names none.
    if (outcome.reads.isEmpty() && !rows.columns().isEmpty() && sqlite3_stmt_readonly(statement)) addNamedTables(sql, outcome.reads);
    if (!sqlite3_stmt_readonly(statement)) {
        outcome.exec.changes = sqlite3_changes(db_);
        outcome.exec.lastInsertRowId = sqlite3_last_insert_rowid(db_);
    }
    return outcome;
}

StatementOutcome NativeConnection::runBatch(const QString& sql, const BatchParams& rows) {
    runStatementProbe(sql);
    StatementLease leased(*statements_, sql);
    checkDoubleQuotes(sql, leased.prepared.guardedSchemaVersion);
    StatementOutcome outcome;
    Collecting collecting(*this, outcome);
    if (!leased.prepared.statement) prepareSingle(sql, &leased.prepared.statement);
    sqlite3_stmt* statement = leased.prepared.statement;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        bindRow(statement, rows.row(row), sql);
        int code = SQLITE_OK;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (code != SQLITE_DONE) fail(code, sql);
        outcome.exec.changes += sqlite3_changes(db_);
        sqlite3_reset(statement);
    }
    outcome.exec.lastInsertRowId = sqlite3_last_insert_rowid(db_);
    collecting.settle(leased.prepared);
    leased.succeeded = true;
    return outcome;
}

void NativeConnection::checkDoubleQuotes(const QString& sql, std::optional<int>& passedSchemaVersion) {
    if (!sql.contains(u'"')) return;
    // The verdict follows from the text and the schema's names alone.
    const int schemaVersion = currentSchemaVersion();
    if (passedSchemaVersion == schemaVersion) return;
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    if (!isDataStatement(tokens)) return;

    QSet<QString> aliases;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == SqlToken::Kind::word && tokens[i].text.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
            aliases.insert(tokens[i + 1].text.toLower());

    bool namesChecked = false;
    for (const SqlToken& token : tokens) {
        if (token.kind != SqlToken::Kind::doubleQuoted) continue;
        const QString name = token.text.toLower();
        if (aliases.contains(name)) continue;
        if (!namesChecked) {
            refreshKnownNames(schemaVersion);
            namesChecked = true;
        }
        if (!knownNames_.contains(name))
            throw SqlError(SQLITE_ERROR, SQLITE_ERROR,
                           QStringLiteral("no such column: \"%1\" (double quotes name a table, column or alias; "
                                          "strings take single quotes) in: %2")
                               .arg(token.text, sql));
    }
    passedSchemaVersion = schemaVersion;
}

void NativeConnection::addNamedTables(const QString& sql, QSet<QString>& tables) {
    refreshKnownNames(currentSchemaVersion());
    for (const SqlToken& token : tokenizeSql(sql)) {
        if (token.kind == SqlToken::Kind::string || token.kind == SqlToken::Kind::number) continue;
        const QString name = token.text.toLower();
        if (knownTables_.contains(name)) tables.insert(name);
    }
}

int NativeConnection::currentSchemaVersion() {
    StatementHandle version;
    if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &version.statement, nullptr) == SQLITE_OK &&
        sqlite3_step(version.statement) == SQLITE_ROW)
        return sqlite3_column_int(version.statement, 0);
    return -1;
}

void NativeConnection::refreshKnownNames(int schemaVersion) {
    if (schemaVersion == knownSchemaVersion_) return;
    knownSchemaVersion_ = schemaVersion;  // first: the queries below come back here
    knownNames_ = {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")};
    knownTables_.clear();
    const SqlResult tables = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
    for (const SqlRow& row : tables.rows) {
        const QString table = std::get<QString>(row.values[0]);
        knownNames_.insert(table.toLower());
        knownTables_.insert(table.toLower());
        const QString quoted = QString(table).replace(u'\'', QStringLiteral("''"));
        for (const SqlRow& column : query(QStringLiteral("PRAGMA table_info('%1')").arg(quoted)).rows)
            knownNames_.insert(std::get<QString>(column.values[1]).toLower());
    }
}

void NativeConnection::fail(int code, const QString& context) const {
    const int extended = sqlite3_extended_errcode(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    throw SqlError(code & 0xff, extended, context.isEmpty() ? message : message + QStringLiteral(" in: ") + context);
}

int NativeConnection::authorize(void* self, int action, const char* a, const char*, const char*, const char*) {
    Collecting* collecting = static_cast<NativeConnection*>(self)->collecting_;
    if (!collecting) return SQLITE_OK;
    collecting->prepared = true;
    if (isInternalTable(a)) return SQLITE_OK;
    StatementOutcome* outcome = &collecting->outcome;
    switch (action) {
    case SQLITE_READ: outcome->reads.insert(QString::fromUtf8(a).toLower()); break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: outcome->writes.insert(QString::fromUtf8(a).toLower()); break;
    default: break;
    }
    return SQLITE_OK;
}

}  // namespace iw::db
