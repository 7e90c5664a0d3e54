#pragma once
// Database: the UI-thread face of one connection. Its connection lives on a worker thread of
// its own (DatabaseWorker) for the object's whole life; statements are handed to it and
// awaited, run one at a time in the order they were issued, and their rows come back as copies.
//
// Opening: the connection is opened on the worker, then a preparation coroutine (schema
// creation or upgrade) runs on the UI thread; its statements go ahead of every caller's, which
// wait until the open is done. A failed open is kept: every statement fails with the same
// DatabaseSetupError.
//
// Transactions: transaction(body) runs body with an executor of its own; statements of other
// callers wait until it ends. Inside body, use only the executor handed to it (a statement
// through the outer one would wait for the transaction and never come). A transaction begun
// inside another one is a savepoint: a failure caught inside the outer body undoes only the
// inner part, one that leaves the outer body undoes all. A transaction's BEGIN and a savepoint's
// SAVEPOINT go to the worker with the first statement of its body, a savepoint's RELEASE with the
// lane's next statement: they cost no hand-over of their own, and a transaction or savepoint whose
// body issues nothing issues nothing.
//
// Watched selects: a watch delivers the current rows, then a fresh result after every committed
// write through this object to a table the select reads. UI thread only.

#include "lib_base/database/sql_value.h"
#include "lib_base/database/statement_rows.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::db {

class NativeConnection;
class DatabaseCore;

// A subscription of a watched select; destroying it (or cancel) stops the deliveries.
class WatchedQuery {
public:
    ~WatchedQuery();
    WatchedQuery(const WatchedQuery&) = delete;
    WatchedQuery& operator=(const WatchedQuery&) = delete;
    void cancel();

private:
    friend class SqlExecutor;
    friend class DatabaseCore;
    struct State;
    explicit WatchedQuery(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Issues statements on one lane of a database: the callers' lane, the opening's, or a
// transaction's. Cheap to copy; valid while its database is open.
class SqlExecutor {
public:
    QCoro::Task<SqlResult> select(QString sql, SqlParams params = {}) const;
    // A select whose rows map turns into the caller's value on the worker, right after the
    // statement: a read of a whole table leaves the UI thread only the hand-over. map runs on the
    // worker, so it may read the rows and nothing the UI thread owns.
    template <class T>
    QCoro::Task<T> selectMapped(QString sql, SqlParams params, std::function<T(const SqlResult& rows)> map) const {
        const ErasedMap erasedMap = [map = std::move(map)](const SqlResult& rows) -> std::shared_ptr<void> {
            return std::make_shared<T>(map(rows));
        };
        // Named locals: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<std::shared_ptr<void>> mapping = selectErased(std::move(sql), std::move(params), erasedMap);
        const std::shared_ptr<void> value = co_await std::move(mapping);
        T result = std::move(*static_cast<T*>(value.get()));
        co_return result;
    }
    // A select whose rows read turns into the caller's value as the statement steps on the
    // worker: no row is collected first, so a read of a whole table makes only the caller's
    // records. read runs on the worker, as map does.
    template <class T>
    QCoro::Task<T> selectStreamed(QString sql, SqlParams params, std::function<T(StatementRows& rows)> read) const {
        const ErasedRead erasedRead = [read = std::move(read)](StatementRows& rows) -> std::shared_ptr<void> {
            return std::make_shared<T>(read(rows));
        };
        QCoro::Task<std::shared_ptr<void>> reading = selectErasedStreamed(std::move(sql), std::move(params), erasedRead);
        const std::shared_ptr<void> value = co_await std::move(reading);
        T result = std::move(*static_cast<T*>(value.get()));
        co_return result;
    }
    QCoro::Task<ExecResult> execute(QString sql, SqlParams params = {}) const;
    // One statement run once per parameter row on the worker, prepared once: for bulk writes,
    // inside a transaction. Completes with the changes of all rows.
    QCoro::Task<ExecResult> executeBatch(QString sql, BatchParams rows) const;
    using TransactionBody = std::function<QCoro::Task<>(const SqlExecutor& inner)>;
    QCoro::Task<> transaction(TransactionBody body) const;
    // Deliveries go to onRows on the UI thread; errors of a refresh go to onError (logged when
    // none is given).
    using RowsHandler = std::function<void(const SqlResult& rows)>;
    using ErrorHandler = std::function<void(std::exception_ptr error)>;
    std::unique_ptr<WatchedQuery> watch(QString sql, SqlParams params, RowsHandler onRows,
                                        ErrorHandler onError = {}) const;

    // The open database these statements go to, as a handle that keeps nothing alive: the
    // executors of one open database give handles of one owner; a closed one's has expired.
    std::weak_ptr<const void> databaseHandle() const { return core_; }
    // Outside every transaction: what a read here finds is committed.
    bool outsideTransactions() const { return depth_ == 0; }

private:
    friend class Database;
    friend class DatabaseCore;
    SqlExecutor(std::shared_ptr<DatabaseCore> core, int lane, int depth)
        : core_(std::move(core)), lane_(lane), depth_(depth) {}
    static QCoro::Task<> runTransaction(std::shared_ptr<DatabaseCore> core, TransactionBody body, int lane, int depth);
    using ErasedMap = std::function<std::shared_ptr<void>(const SqlResult& rows)>;
    QCoro::Task<std::shared_ptr<void>> selectErased(QString sql, SqlParams params, ErasedMap map) const;
    using ErasedRead = std::function<std::shared_ptr<void>(StatementRows& rows)>;
    QCoro::Task<std::shared_ptr<void>> selectErasedStreamed(QString sql, SqlParams params, ErasedRead read) const;

    std::shared_ptr<DatabaseCore> core_;
    int lane_;
    int depth_;
};

class Database {
public:
    struct Setup {
        // Runs on the worker: opens and sets up the connection. Exceptions fail the open.
        std::function<std::unique_ptr<NativeConnection>()> openConnection;
        // Runs on the UI thread once the connection is open, ahead of every caller's statements.
        std::function<QCoro::Task<>(const SqlExecutor& opening)> prepare;
        // Names the database in the log line of a failed set-up.
        QString name;
    };

    // Starts the worker and the opening at once.
    explicit Database(Setup setup);
    // Closes without waiting for the queue's answers (the worker still runs what is queued).
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const SqlExecutor& executor() const { return executor_; }
    // Completes when the open is done; throws its DatabaseSetupError when it failed.
    QCoro::Task<> ready() const;
    // Runs what is queued, then closes the connection; later statements fail with
    // DatabaseClosedError.
    QCoro::Task<> close();
    bool isClosed() const;

    // At the end of the process: every database still alive closes as its destructor would (the
    // queue runs, the connection closes, the worker thread ends). A database held by a coroutine
    // that never resumes again is never destroyed, and its worker would otherwise still run
    // while the process exits and its libraries tear down.
    static void endAll();

private:
    void end();

    std::shared_ptr<DatabaseCore> core_;
    SqlExecutor executor_;
};

}  // namespace iw::db
