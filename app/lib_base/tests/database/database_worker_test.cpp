// The worker model: order, a free UI thread, closing, two databases at once, transactions and
// watched selects.

#include "database_fixture.h"

#include "lib_base/database/sql_error.h"
#include "lib_base/guarded_context.h"

#include <QThread>
#include <QTimer>

namespace iw::db::test {
namespace {

using iw::test::runTask;

// Each test starts with an open database of the default user and two empty tables. runTask turns
// the event loop until a task has finished, so the test thread plays the UI thread while the
// statements run on the database's worker.
class WorkerTest : public DatabaseTest {
protected:
    WorkerTest() : database(openApp(QStringLiteral("default"))) {
        execute(db(), QStringLiteral("CREATE TABLE t (n INTEGER)"));
        execute(db(), QStringLiteral("CREATE TABLE other (n INTEGER)"));
    }
    // The file has to be closed before the base destructor removes its folder. This also runs
    // after a test that has already ended the database, so close must complete on such a database
    // too.
    ~WorkerTest() override { runTask(database->close()); }
    const SqlExecutor& db() const { return database->executor(); }
    std::int64_t count(const QString& table = QStringLiteral("t")) {
        return std::get<std::int64_t>(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table));
    }
    std::unique_ptr<AppDatabase> database;
};

// A QCoro task starts running when it is called, so the statement is issued before this function
// first suspends, and n is recorded once its result is back. db and finished are only referred to
// and must outlive the task.
QCoro::Task<> insertAndRecord(const SqlExecutor& db, int n, std::vector<int>* finished) {
    QCoro::Task<ExecResult> inserting = db.execute(QStringLiteral("INSERT INTO t (n) VALUES (?1)"), {std::int64_t{n}});
    co_await std::move(inserting);
    finished->push_back(n);
}

TEST_F(WorkerTest, InterleavedStatementsRunInTheOrderTheyWereIssued) {
    std::vector<int> finished;
    std::vector<QCoro::Task<>> running;
    // All 1000 inserts are issued before the first one is waited for, so the waiting cannot be
    // what puts them in order.
    for (int n = 0; n < 1000; ++n) running.push_back(insertAndRecord(db(), n, &finished));
    for (auto& task : running) runTask(std::move(task));

    const SqlResult stored = select(db(), QStringLiteral("SELECT n FROM t ORDER BY rowid"));
    ASSERT_EQ(stored.rows.size(), 1000u);
    // Two orders are checked: the rowids show in which order the inserts ran, finished shows in
    // which order the waiting coroutines were resumed.
    for (int n = 0; n < 1000; ++n) {
        EXPECT_EQ(stored.rows[static_cast<std::size_t>(n)].values[0], SqlValue(std::int64_t{n}));
        EXPECT_EQ(finished[static_cast<std::size_t>(n)], n);
    }
}

TEST_F(WorkerTest, UiTimersFireWhileALongStatementRuns) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // With an interval of 0 the timer fires on each turn of the event loop. The two million
    // recursive steps keep the statement busy long enough for several turns, which can happen only
    // if it doesn't block this thread.
    ticker.start(0);
    const SqlValue total = scalar(db(), QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000) SELECT COUNT(*) FROM c"));
    EXPECT_EQ(total, SqlValue(std::int64_t{2000000}));
    EXPECT_GT(ticks, 1);
}

TEST_F(WorkerTest, AMappedSelectTurnsItsRowsOnTheWorkerInIssueOrderAndPassesAMappingFailureOn) {
    const QThread* ui = QThread::currentThread();
    const std::function<std::vector<std::int64_t>(const SqlResult&)> numbers = [ui](const SqlResult& rows) {
        if (QThread::currentThread() == ui) throw IwError(std::string("mapped on the UI thread"));
        std::vector<std::int64_t> found;
        for (const SqlRow& row : rows.rows) found.push_back(std::get<std::int64_t>(row.values.at(0)));
        return found;
    };
    // All three statements are issued before any is awaited. The select stands between the two
    // inserts, so it must see 1 and 2 but not 3, even though the later insert has been issued by
    // the time its result is taken.
    QCoro::Task<ExecResult> inserting = db().execute(QStringLiteral("INSERT INTO t (n) VALUES (1), (2)"));
    QCoro::Task<std::vector<std::int64_t>> mapped = db().selectMapped(QStringLiteral("SELECT n FROM t ORDER BY n"), {}, numbers);
    QCoro::Task<ExecResult> later = db().execute(QStringLiteral("INSERT INTO t (n) VALUES (3)"));
    EXPECT_EQ(runTask(std::move(mapped)), (std::vector<std::int64_t>{1, 2}));
    runTask(std::move(inserting));
    runTask(std::move(later));

    const std::function<int(const SqlResult&)> failing = [](const SqlResult&) -> int { throw IwError(std::string("bad row")); };
    EXPECT_THROW(runTask(db().selectMapped(QStringLiteral("SELECT n FROM t"), {}, failing)), IwError);
    EXPECT_THROW(runTask(db().selectMapped(QStringLiteral("SELECT nothing FROM t"), {}, numbers)), SqlError);
}

TEST_F(WorkerTest, AStreamedSelectReadsItsRowsOnTheWorkerAsTheyStepAndMayStopEarly) {
    const QThread* ui = QThread::currentThread();
    // Builds a reader that takes at most the given number of rows. The count is tested before
    // next(), so reading(1) stops without stepping to the second row, while reading(10) ends when
    // next() finds no more.
    const auto reading = [ui](std::size_t most) {
        return std::function<std::vector<std::int64_t>(StatementRows&)>([ui, most](StatementRows& rows) {
            if (QThread::currentThread() == ui) throw IwError(std::string("read on the UI thread"));
            std::vector<std::int64_t> found;
            const int column = rows.columnIndex(QStringLiteral("n"));
            while (found.size() < most && rows.next()) found.push_back(std::get<std::int64_t>(rows.value(column)));
            return found;
        });
    };
    const QString sql = QStringLiteral("SELECT n FROM t ORDER BY n");
    QCoro::Task<ExecResult> inserting = db().execute(QStringLiteral("INSERT INTO t (n) VALUES (1), (2), (3)"));
    // The first reader leaves rows 2 and 3 unread; the insert after it and the full select must
    // still run, and the latter finds the 4 as well.
    QCoro::Task<std::vector<std::int64_t>> first = db().selectStreamed(sql, {}, reading(1));
    QCoro::Task<ExecResult> later = db().execute(QStringLiteral("INSERT INTO t (n) VALUES (4)"));
    QCoro::Task<std::vector<std::int64_t>> all = db().selectStreamed(sql, {}, reading(10));
    EXPECT_EQ(runTask(std::move(first)), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(runTask(std::move(all)), (std::vector<std::int64_t>{1, 2, 3, 4}));
    runTask(std::move(inserting));
    runTask(std::move(later));

    const std::function<int(StatementRows&)> failing = [](StatementRows&) -> int { throw IwError(std::string("bad row")); };
    EXPECT_THROW(runTask(db().selectStreamed(sql, {}, failing)), IwError);
    EXPECT_THROW(runTask(db().selectStreamed(QStringLiteral("SELECT nothing FROM t"), {}, reading(10))), SqlError);
    EXPECT_EQ(runTask(db().selectStreamed(sql, {}, reading(10))).size(), 4u);
}

TEST_F(WorkerTest, CloseRunsTheQueueThenRefusesStatements) {
    QCoro::Task<ExecResult> queued = db().execute(QStringLiteral("INSERT INTO t (n) VALUES (1)"));
    runTask(database->close());
    EXPECT_EQ(runTask(std::move(queued)).changes, 1);
    EXPECT_THROW(select(db(), QStringLiteral("SELECT 1")), DatabaseClosedError);

    // Reading the row through a newly opened database shows that it reached the file.
    database = openApp(QStringLiteral("default"));
    EXPECT_EQ(count(), 1);
}

// A database held by a coroutine that never resumes is never destroyed; at the process's end
// it still runs its queue and closes, so no worker runs on while the process exits.
TEST_F(WorkerTest, EndingEveryDatabaseRunsTheQueueOfOneNobodyDestroysThenRefusesStatements) {
    std::unique_ptr<AppDatabase> forgotten = openApp(QStringLiteral("1234"));
    execute(forgotten->executor(), QStringLiteral("CREATE TABLE t (n INTEGER)"));
    QCoro::Task<ExecResult> queued = forgotten->executor().execute(QStringLiteral("INSERT INTO t (n) VALUES (5)"));

    // Ends the fixture's own database along with the forgotten one, which is why db() refuses
    // statements too.
    Database::endAll();
    EXPECT_EQ(runTask(std::move(queued)).changes, 1);
    EXPECT_THROW(select(forgotten->executor(), QStringLiteral("SELECT 1")), DatabaseClosedError);
    EXPECT_THROW(select(db(), QStringLiteral("SELECT 1")), DatabaseClosedError);
    forgotten.reset();  // a later destruction finds it ended

    auto reopened = openApp(QStringLiteral("1234"));
    EXPECT_EQ(scalar(reopened->executor(), QStringLiteral("SELECT n FROM t")), SqlValue(std::int64_t{5}));
    runTask(reopened->close());
}

TEST_F(WorkerTest, TwoUsersDatabasesAreOpenAtOnce) {
    auto other = openApp(QStringLiteral("1234"));
    execute(other->executor(), QStringLiteral("CREATE TABLE t (n INTEGER)"));
    execute(other->executor(), QStringLiteral("INSERT INTO t (n) VALUES (7)"));
    execute(db(), QStringLiteral("INSERT INTO t (n) VALUES (1)"));
    EXPECT_EQ(scalar(other->executor(), QStringLiteral("SELECT n FROM t")), SqlValue(std::int64_t{7}));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT n FROM t")), SqlValue(std::int64_t{1}));
    runTask(other->close());
    EXPECT_TRUE(QFileInfo::exists(encryptedDatabasePath(QStringLiteral("1234"))));
}

// Issues the insert through the executor it is given. Inside a transaction body that has to be the
// body's own one: a statement through db() would wait for the transaction to end, and the body
// would wait for the statement.
QCoro::Task<> insertValue(const SqlExecutor& db, std::int64_t n) {
    QCoro::Task<ExecResult> inserting = db.execute(QStringLiteral("INSERT INTO t (n) VALUES (?1)"), {n});
    co_await std::move(inserting);
}

TEST_F(WorkerTest, AFailureLeavingTheOuterBodyUndoesAllOneCaughtInsideUndoesTheInnerPart) {
    const SqlExecutor::TransactionBody failingInner = [](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<> inserting = insertValue(inner, 2);
        co_await std::move(inserting);
        throw IwError(std::string("inner failed"));
    };
    // The lambda's captures live in the lambda object and not in the coroutine, so a body must
    // stay alive until its transaction has finished; as a local of the test it does.
    const SqlExecutor::TransactionBody catching = [&](const SqlExecutor& outer) -> QCoro::Task<> {
        QCoro::Task<> first = insertValue(outer, 1);
        co_await std::move(first);
        // The inner failure surfaces at the co_await. Caught here, it undoes only the insert of 2;
        // the body then returns normally and 1 and 3 are committed.
        try {
            QCoro::Task<> nested = outer.transaction(failingInner);
            co_await std::move(nested);
        } catch (const IwError&) {
        }
        QCoro::Task<> last = insertValue(outer, 3);
        co_await std::move(last);
    };
    runTask(db().transaction(catching));
    EXPECT_EQ(select(db(), QStringLiteral("SELECT n FROM t ORDER BY n")).rows.size(), 2u);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT group_concat(n) FROM t")), SqlValue(QStringLiteral("1,3")));

    // Without the catch the failure leaves the outer body, so the 4 inserted before the nested
    // transaction goes as well and the count stays at 2.
    const SqlExecutor::TransactionBody propagating = [&](const SqlExecutor& outer) -> QCoro::Task<> {
        QCoro::Task<> first = insertValue(outer, 4);
        co_await std::move(first);
        QCoro::Task<> nested = outer.transaction(failingInner);
        co_await std::move(nested);
    };
    EXPECT_THROW(runTask(db().transaction(propagating)), IwError);
    EXPECT_EQ(count(), 2);
}

// The first words of the writing statements go to issued (the name checks read the schema).
void recordWritingStatements(QStringList& issued) {
    // The probe writes to the caller's list by reference, so it must be taken off before that list
    // goes out of scope; both tests do this once their transactions are done.
    NativeConnection::setStatementProbeForTests([&issued](const QString& sql) {
        const QString word = sql.section(u' ', 0, 0);
        if (word != QLatin1String("SELECT") && word != QLatin1String("PRAGMA")) issued << word;
    });
}

const SqlExecutor::TransactionBody emptyBody = [](const SqlExecutor&) -> QCoro::Task<> { co_return; };
const SqlExecutor::TransactionBody failingBody = [](const SqlExecutor&) -> QCoro::Task<> {
    throw IwError(std::string("failed before a statement"));
    // Never reached, but it makes the lambda a coroutine, so the failure arrives through the task;
    // a plain function would throw at the call itself.
    co_return;
};

// Savepoints around an empty body, a body failing before its first statement, and an insert:
// only the last one reaches the connection, its SAVEPOINT before the insert, its RELEASE after.
TEST_F(WorkerTest, ASavepointReachesTheConnectionOnlyAroundItsBodysStatements) {
    QStringList issued;
    recordWritingStatements(issued);
    const SqlExecutor::TransactionBody inserting = [](const SqlExecutor& inner) { return insertValue(inner, 1); };
    const SqlExecutor::TransactionBody outerBody = [&](const SqlExecutor& outer) -> QCoro::Task<> {
        QCoro::Task<> first = outer.transaction(emptyBody);
        co_await std::move(first);
        try {
            QCoro::Task<> second = outer.transaction(failingBody);
            co_await std::move(second);
        } catch (const IwError&) {
        }
        QCoro::Task<> third = outer.transaction(inserting);
        co_await std::move(third);
        QCoro::Task<> last = insertValue(outer, 2);
        co_await std::move(last);
    };
    runTask(db().transaction(outerBody));
    NativeConnection::setStatementProbeForTests({});
    // BEGIN appears once, just before the first statement that any part of the body issues, here
    // the insert in the third nested transaction. The first two leave no SAVEPOINT, and the last
    // insert runs directly in the outer transaction.
    EXPECT_EQ(issued, (QStringList{"BEGIN", "SAVEPOINT", "INSERT", "RELEASE", "INSERT", "COMMIT"}));
    EXPECT_EQ(count(), 2);
}

// Top-level transactions around an empty body, a body failing before its first statement, and
// an insert: only the last one reaches the connection, its BEGIN before the insert, its COMMIT after.
TEST_F(WorkerTest, ATransactionReachesTheConnectionOnlyAroundItsBodysStatements) {
    QStringList issued;
    recordWritingStatements(issued);
    const SqlExecutor::TransactionBody inserting = [](const SqlExecutor& inner) { return insertValue(inner, 1); };
    runTask(db().transaction(emptyBody));
    // A failure with no statement issued has nothing to undo, so not even a ROLLBACK may show up.
    EXPECT_THROW(runTask(db().transaction(failingBody)), IwError);
    runTask(db().transaction(inserting));
    NativeConnection::setStatementProbeForTests({});
    EXPECT_EQ(issued, (QStringList{"BEGIN", "INSERT", "COMMIT"}));
    EXPECT_EQ(count(), 1);
}

TEST_F(WorkerTest, StatementsOfOtherCallersWaitForAnOpenTransaction) {
    const SqlExecutor::TransactionBody body = [&](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<> first = insertValue(inner, 1);
        co_await std::move(first);
        for (int poll = 0; poll < 50; ++poll) {  // turns of the event loop for the outside select
            QCoro::Task<SqlResult> polling = inner.select(QStringLiteral("SELECT 1"));
            co_await std::move(polling);
        }
        QCoro::Task<> second = insertValue(inner, 2);
        co_await std::move(second);
    };
    QCoro::Task<> transaction = db().transaction(body);
    QCoro::Task<SqlResult> outside = db().select(QStringLiteral("SELECT COUNT(*) FROM t"));
    runTask(std::move(transaction));
    // Both tasks were started before either was awaited. A count of 0 would mean the select ran
    // ahead of the transaction, 1 that it slipped in between the inserts; 2 is right only after
    // the commit.
    EXPECT_EQ(runTask(std::move(outside)).rows.at(0).values.at(0), SqlValue(std::int64_t{2}));
}

TEST_F(WorkerTest, WatchedSelectDeliversCurrentRowsThenOneResultPerCommittedWriteToItsTable) {
    std::vector<std::int64_t> counts;
    auto watch = db().watch(QStringLiteral("SELECT COUNT(*) FROM t"), {},
                            [&](const SqlResult& rows) { counts.push_back(std::get<std::int64_t>(rows.rows[0].values[0])); });
    const auto settle = [&] { settleWatches(db()); };
    settle();
    EXPECT_EQ(counts, std::vector<std::int64_t>{0});

    execute(db(), QStringLiteral("INSERT INTO t (n) VALUES (1)"));
    execute(db(), QStringLiteral("INSERT INTO t (n) VALUES (2)"));
    execute(db(), QStringLiteral("UPDATE t SET n = 5 WHERE n = 1"));
    execute(db(), QStringLiteral("DELETE FROM t WHERE n = 2"));
    execute(db(), QStringLiteral("DELETE FROM t"));
    settle();
    // The update delivers a second 2: a result follows each committed write to the table, even
    // when the rows come out the same. The 1 and the 0 after it come from deleting the 2 and then
    // the remaining row.
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 1, 2, 2, 1, 0}));

    execute(db(), QStringLiteral("INSERT INTO other (n) VALUES (1)"));
    const SqlExecutor::TransactionBody rolledBack = [](const SqlExecutor& inner) -> QCoro::Task<> {
        QCoro::Task<> inserting = insertValue(inner, 9);
        co_await std::move(inserting);
        throw IwError(std::string("undo"));
    };
    EXPECT_THROW(runTask(db().transaction(rolledBack)), IwError);
    // Without settling first, a wrongly queued result might arrive after the check and go
    // unnoticed.
    settle();
    EXPECT_EQ(counts.size(), 6u) << "no result for another table or a rolled-back transaction";

    watch->cancel();
    execute(db(), QStringLiteral("INSERT INTO t (n) VALUES (3)"));
    settle();
    EXPECT_EQ(counts.size(), 6u) << "no result after cancel";
}

TEST_F(WorkerTest, WatchedSelectWithRegexpRefreshesAfterACommittedTransaction) {
    std::vector<std::size_t> sizes;
    auto watch = db().watch(QStringLiteral("SELECT n FROM t WHERE CAST(n AS TEXT) REGEXP ?1"), {QStringLiteral("^1")},
                            [&](const SqlResult& rows) { sizes.push_back(rows.rows.size()); });
    const SqlExecutor::TransactionBody inserts = [](const SqlExecutor& inner) -> QCoro::Task<> {
        for (std::int64_t n : {1, 12, 2}) {
            QCoro::Task<> inserting = insertValue(inner, n);
            co_await std::move(inserting);
        }
    };
    runTask(db().transaction(inserts));
    settleWatches(db());
    // The first 0 comes from the select that watch issued before the transaction. The three
    // inserts together give one further result, with 1 and 12 matching ^1.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 2}));
}

}  // namespace
}  // namespace iw::db::test
