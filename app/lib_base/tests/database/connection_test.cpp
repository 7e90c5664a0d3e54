// The SQL a connection offers on every database: LOWER, REGEXP, the double-quote guard, the
// path-prefix condition, the busy time-out, the pinned cipher settings and the statements it
// keeps prepared.

#include "database_fixture.h"

#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"

namespace iw::db::test {
namespace {

// Every test gets a new plain file whose table t holds five rows with n = 1. The counts and lists
// expected below follow from exactly these rows.
class ConnectionTest : public DatabaseTest {
protected:
    ConnectionTest() {
        connection = NativeConnection::open(home_.filePath(QStringLiteral("plain.db")));
        connection->execute(QStringLiteral("CREATE TABLE t (\"path\" TEXT, n INTEGER)"));
        for (const char* path : {"a\\b\\x", "a\\bc", "A\\b\\x", "a_b\\x", "Docs\\x"})
            connection->execute(QStringLiteral("INSERT INTO t (path, n) VALUES (?1, 1)"), {QString::fromLatin1(path)});
    }
    SqlValue value(const QString& sql, SqlParams params = {}) {
        return connection->query(sql, std::move(params)).rows.at(0).values.at(0);
    }
    QStringList paths(const QString& where, SqlParams params) {
        QStringList found;
        for (const SqlRow& row : connection->query(QStringLiteral("SELECT path FROM t WHERE ") + where + QStringLiteral(" ORDER BY rowid"), std::move(params)).rows)
            found << std::get<QString>(row.values[0]);
        return found;
    }
    std::unique_ptr<NativeConnection> connection;
};

// SQLite's built-in LOWER folds only ASCII letters, turns the number 12 into the text '12' and
// refuses a call without an argument. The values expected here therefore hold only while the
// connection's own function replaces it.
TEST_F(ConnectionTest, LowerMapsFullUnicodeAndGivesNullForAnythingButText) {
    EXPECT_EQ(value(QStringLiteral("SELECT LOWER('ÄBC')")), SqlValue(QStringLiteral("äbc")));
    EXPECT_TRUE(isNull(value(QStringLiteral("SELECT LOWER(NULL)"))));
    EXPECT_TRUE(isNull(value(QStringLiteral("SELECT LOWER(12)"))));
    EXPECT_TRUE(isNull(value(QStringLiteral("SELECT LOWER()"))));
}

TEST_F(ConnectionTest, RegexpIsCaseSensitiveAnchorsDollarAtTheEndAndTreatsNullAsFalse) {
    struct Case {
        const char* name;
        SqlValue subject;
        // The dollar case uses a subject ending in a line feed because many regular-expression
        // engines let $ match just before it by default; here it must not.
        const char* pattern;
        std::int64_t expected;
    } cases[] = {
        {"match", QStringLiteral("docs/a.pdf"), "^docs/.*\\.pdf$", 1},
        {"letter case counts", QStringLiteral("DOCS/a.pdf"), "^docs/", 0},
        {"dollar not before a final line feed", QStringLiteral("a.pdf\n"), "\\.pdf$", 0},
        {"null value", std::monostate{}, ".*", 0},
        {"unicode escape", QStringLiteral("ä"), "^\\u00e4$", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT ?1 REGEXP ?2"), {c.subject, QString::fromLatin1(c.pattern)}),
                  SqlValue(c.expected))
            << c.name;
    EXPECT_THROW(value(QStringLiteral("SELECT 'a' REGEXP '('")), SqlError);
}

TEST_F(ConnectionTest, RegexpWorksInUpdateAndDeleteConditions) {
    // Three of the five rows start with a small a; A\b\x doesn't count because letter case
    // matters.
    EXPECT_EQ(connection->execute(QStringLiteral("UPDATE t SET n = 2 WHERE path REGEXP ?1"), {QStringLiteral("^a")}).changes, 3);
    EXPECT_EQ(connection->execute(QStringLiteral("DELETE FROM t WHERE path REGEXP ?1"), {QStringLiteral("x$")}).changes, 4);
    EXPECT_EQ(paths(QStringLiteral("1"), {}), QStringList{QStringLiteral("a\\bc")});
}

// SQLite may take a double-quoted token that names nothing as a string literal, so a misspelt
// column would silently compare as text. The connection must refuse such a token, yet leave quotes
// inside strings and comments alone.
TEST_F(ConnectionTest, DoubleQuotedTokensMustNameATableColumnOrAlias) {
    struct Case {
        const char* name;
        const char* sql;
        bool accepted;
    } cases[] = {
        {"string in double quotes", "SELECT path FROM t WHERE path = \"abc\"", false},
        {"quoted column", "SELECT \"path\" FROM t WHERE \"path\" = 'abc'", true},
        {"quoted table", "SELECT path FROM \"t\"", true},
        {"declared alias", "SELECT path AS \"p\" FROM t ORDER BY \"p\"", true},
        {"inside a single-quoted string", "SELECT path FROM t WHERE path = 'say \"abc\"'", true},
        {"inside a comment", "SELECT path FROM t -- \"abc\"\n", true},
        {"bracketed and backticked identifiers", "SELECT [path], `n` FROM t", true},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(connection->query(QString::fromUtf8(c.sql))) << c.name;
            continue;
        }
        try {
            connection->query(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SqlError& error) {
            EXPECT_TRUE(error.sqliteMessage().contains(QStringLiteral("\"abc\""))) << c.name;
        }
    }
}

TEST_F(ConnectionTest, AStatementRunAgainReportsItsTablesAndFollowsSchemaChanges) {
    using Tables = QSet<QString>;
    const QString t = QStringLiteral("t");
    struct Case {
        const char* name;
        // The count case carries ?1 = ?1 so that it takes a parameter like the others, since
        // runAll binds one value to every statement.
        const char* sql;
        Tables reads;
        Tables writes;
    } cases[] = {
        {"select", "SELECT n FROM t WHERE n > ?1", {t}, {}},
        {"count", "SELECT COUNT(*) FROM t WHERE ?1 = ?1", {t}, {}},
        {"quoted column", "SELECT \"path\" FROM t WHERE n > ?1", {t}, {}},
        {"update", "UPDATE t SET n = n + 1 WHERE n > ?1", {t}, {t}},
        {"insert", "INSERT INTO t (n) VALUES (?1)", {}, {t}},
    };
    const auto runAll = [&](const char* when) {
        for (const Case& c : cases)
            for (int run = 0; run < 2; ++run) {
                const StatementOutcome outcome = connection->run(QString::fromUtf8(c.sql), {std::int64_t{0}});
                EXPECT_EQ(outcome.reads, c.reads) << c.name << ", " << when << ", run " << run;
                EXPECT_EQ(outcome.writes, c.writes) << c.name << ", " << when << ", run " << run;
            }
    };
    runAll("before the schema change");
    // The star is expanded when a statement is prepared, so a kept statement would go on giving
    // two columns after the ALTER TABLE unless it is prepared again.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT * FROM t")).columns.size(), 2);
    connection->execute(QStringLiteral("ALTER TABLE t ADD COLUMN m INTEGER"));
    runAll("after the schema change");
    EXPECT_EQ(connection->query(QStringLiteral("SELECT * FROM t")).columns.size(), 3);
    EXPECT_EQ(connection->query(QStringLiteral("PRAGMA table_info('t')")).rows.size(), 3u);
    // The token "m" is valid only while the column exists. After t is made again without it, the
    // same text must be refused; SQLite could otherwise read it as the string 'm', and the query
    // would quietly return no rows.
    const QString quotedNewColumn = QStringLiteral("SELECT n FROM t WHERE \"m\" IS NULL");
    EXPECT_EQ(connection->run(quotedNewColumn).reads, Tables{t});
    connection->execute(QStringLiteral("DROP TABLE t"));
    connection->execute(QStringLiteral("CREATE TABLE t (path TEXT, n INTEGER)"));
    EXPECT_THROW(connection->query(quotedNewColumn), SqlError);

    // This text already ran with a value in runAll, and SQLite keeps bound values across a reset.
    // The missing value must be an error and not a reuse of the old one, and the full call after
    // it must still work.
    EXPECT_THROW(connection->execute(QStringLiteral("INSERT INTO t (n) VALUES (?1)"), {}), SqlError);
    EXPECT_EQ(connection->execute(QStringLiteral("INSERT INTO t (n) VALUES (?1)"), {std::int64_t{7}}).changes, 1);
}

TEST_F(ConnectionTest, PathPrefixConditionMatchesExactlyWithoutWildcards) {
    EXPECT_EQ(paths(pathPrefixCondition(QStringLiteral("path"), 1), {QStringLiteral("a\\b\\")}),
              QStringList{QStringLiteral("a\\b\\x")});
}

TEST_F(ConnectionTest, BusyTimeoutIsFiveSeconds) {
    EXPECT_EQ(value(QStringLiteral("PRAGMA busy_timeout")), SqlValue(std::int64_t{5000}));
}

TEST_F(ConnectionTest, KeyedConnectionReportsThePinnedCipherSettings) {
    auto keyed = NativeConnection::open(home_.filePath(QStringLiteral("keyed.db")));
    // SQLCipher needs the key before the first access to the file. Page size and key-derivation
    // count are not recorded in the file, so a change to either default would make existing files
    // unreadable.
    setupEncryptedDatabaseConnection(*keyed, testPassphrase.toUtf8());
    const auto pragma = [&](const char* name) { return text(keyed->query(QStringLiteral("PRAGMA ") + QString::fromLatin1(name)).rows.at(0).values.at(0)); };
    EXPECT_EQ(pragma("cipher_version"), QStringLiteral("3.4.1"));
    EXPECT_EQ(pragma("cipher_page_size"), QStringLiteral("1024"));
    EXPECT_EQ(pragma("kdf_iter"), QStringLiteral("64000"));
}

}  // namespace
}  // namespace iw::db::test
