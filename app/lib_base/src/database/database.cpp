#include "lib_base/database/database.h"

#include "database/database_worker.h"
#include "database/finished_once.h"
#include "lib_base/alog.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/database/sql_error.h"
#include "lib_base/guarded_context.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <optional>
#include <map>
#include <set>
#include <utility>
#include <variant>

namespace iw::db {
namespace {

// Lanes: the callers' statements, the opening's, and one per top-level transaction (from 2 up).
// Only the active lane's statements reach the worker; the callers' wait in order meanwhile.
constexpr int callerLane = 0;
constexpr int openingLane = 1;

// A savepoint's name is its own (depth and a serial number): a savepoint whose SAVEPOINT never ran
// must not name, in its undo, an earlier one of the same depth that is still open.
QString savepointName(int depth, std::uint64_t serial) { return QStringLiteral("iw_savepoint_%1_%2").arg(depth).arg(serial); }

// The databases alive, for the end of the process. UI thread only, as the objects are.
// Never destroyed: a database may end during the static destructors.
std::set<Database*>& aliveDatabases() {
    static auto* alive = new std::set<Database*>;
    return *alive;
}

}  // namespace

struct WatchedQuery::State {
    QString sql;
    SqlParams params;
    SqlExecutor::RowsHandler onRows;
    SqlExecutor::ErrorHandler onError;
    // The tables its last run read; unknown until the first result arrives, and a write heard
    // before then may have missed that run, so it refreshes the query too.
    std::optional<QSet<QString>> reads;
    bool cancelled = false;
};

WatchedQuery::~WatchedQuery() { cancel(); }
void WatchedQuery::cancel() { state_->cancelled = true; }

class DatabaseCore {
public:
    struct QueuedJob {
        DatabaseWorker::Job run;                         // on the worker
        std::function<void(std::exception_ptr)> refuse;  // on the UI thread, in place of run
    };
    struct LaneRequest {
        int lane;
        std::shared_ptr<QPromise<void>> granted;
    };

    DatabaseCore() : worker(std::make_unique<DatabaseWorker>()) {
        readyPromise.start();
        readyFuture = readyPromise.future();
    }

    // Queues work that gets the worker's connection slot; the future holds its result or error.
    // The lane's deferred statements (a savepoint's SAVEPOINT and RELEASE) run first in the same job.
    template <class T>
    QFuture<T> submit(int lane, std::function<T(std::unique_ptr<NativeConnection>&)> work) {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        QStringList first;
        if (const auto found = deferred.find(lane); found != deferred.end()) {
            first = std::move(found->second);
            deferred.erase(found);
        }
        QueuedJob job{[promise, first = std::move(first), work = std::move(work)](std::unique_ptr<NativeConnection>& connection) {
                          try {
                              for (const QString& statement : first) {
                                  if (!connection) throw DatabaseClosedError();
                                  connection->run(statement, {});
                              }
                              if constexpr (std::is_void_v<T>) work(connection);
                              else promise->addResult(work(connection));
                          } catch (...) {
                              promise->setException(std::current_exception());
                          }
                          promise->finish();
                      },
                      [promise](std::exception_ptr error) {
                          promise->setException(error);
                          promise->finish();
                      }};
        dispatch(lane, std::move(job));
        return future;
    }

    QFuture<StatementOutcome> submitStatement(int lane, QString sql, SqlParams params) {
        return submit<StatementOutcome>(
            lane, [sql = std::move(sql), params = std::move(params)](std::unique_ptr<NativeConnection>& connection) {
                if (!connection) throw DatabaseClosedError();
                return connection->run(sql, params);
            });
    }

    // The statement's rows mapped on the worker; the rows themselves go there too.
    struct MappedOutcome {
        std::shared_ptr<void> value;
        QSet<QString> writes;
    };
    QFuture<MappedOutcome> submitMapped(int lane, QString sql, SqlParams params, SqlExecutor::ErasedMap map) {
        return submit<MappedOutcome>(lane, [sql = std::move(sql), params = std::move(params),
                                            map = std::move(map)](std::unique_ptr<NativeConnection>& connection) {
            if (!connection) throw DatabaseClosedError();
            StatementOutcome outcome = connection->run(sql, params);
            return MappedOutcome{map(outcome.result), std::move(outcome.writes)};
        });
    }

    // The statement's rows read on the worker as it steps.
    QFuture<MappedOutcome> submitStreamed(int lane, QString sql, SqlParams params, SqlExecutor::ErasedRead read) {
        return submit<MappedOutcome>(lane, [sql = std::move(sql), params = std::move(params),
                                            read = std::move(read)](std::unique_ptr<NativeConnection>& connection) {
            if (!connection) throw DatabaseClosedError();
            std::shared_ptr<void> value;
            StatementOutcome outcome = connection->runStreamed(sql, params, [&](StatementRows& rows) { value = read(rows); });
            return MappedOutcome{std::move(value), std::move(outcome.writes)};
        });
    }

    QFuture<StatementOutcome> submitBatch(int lane, QString sql, std::shared_ptr<const BatchParams> rows) {
        return submit<StatementOutcome>(
            lane, [sql = std::move(sql), rows = std::move(rows)](std::unique_ptr<NativeConnection>& connection) {
                if (!connection) throw DatabaseClosedError();
                return connection->runBatch(sql, *rows);
            });
    }

    void dispatch(int lane, QueuedJob job) {
        if (refusal) return job.refuse(refusal);
        if (!worker || (closed && lane == callerLane)) return job.refuse(std::make_exception_ptr(DatabaseClosedError()));
        if (lane == activeLane) return worker->post(std::move(job.run));
        if (lane == callerLane) return held.push_back(std::move(job));
        job.refuse(std::make_exception_ptr(IwError(std::string("statement after the end of its transaction"))));
    }

    std::pair<int, QFuture<void>> requestLane() {
        const int lane = nextLane++;
        auto granted = std::make_shared<QPromise<void>>();
        granted->start();
        QFuture<void> future = granted->future();
        if (refusal || closed || !worker) {
            granted->setException(refusal ? refusal : std::make_exception_ptr(DatabaseClosedError()));
            granted->finish();
        } else if (activeLane == callerLane) {
            activeLane = lane;
            granted->finish();
        } else {
            held.push_back(LaneRequest{lane, std::move(granted)});
        }
        return {lane, future};
    }

    void releaseLane(int lane) {
        if (activeLane != lane) return;
        activeLane = callerLane;
        while (!held.empty() && activeLane == callerLane) {
            auto next = std::move(held.front());
            held.pop_front();
            if (auto* job = std::get_if<QueuedJob>(&next)) {
                worker->post(std::move(job->run));
            } else {
                auto& request = std::get<LaneRequest>(next);
                activeLane = request.lane;
                request.granted->finish();
            }
        }
    }

    void refuseAll(std::exception_ptr error) {
        refusal = error;
        for (auto& item : held) {
            if (auto* job = std::get_if<QueuedJob>(&item)) {
                job->refuse(error);
            } else {
                auto& request = std::get<LaneRequest>(item);
                request.granted->setException(error);
                request.granted->finish();
            }
        }
        held.clear();
    }

    // A transaction's BEGIN and a savepoint's SAVEPOINT wait for the first statement of its body,
    // a savepoint's RELEASE for the lane's next statement, each run in that statement's job: they
    // cost no hand-over to the worker of their own. A body that issued nothing leaves nothing behind.
    void defer(int lane, const QString& statement) { deferred[lane].append(statement); }
    // Drops the BEGIN or SAVEPOINT when it still waits (its body issued nothing); false when it ran.
    bool dropDeferred(int lane, const QString& begin) {
        const auto found = deferred.find(lane);
        if (found == deferred.end() || found->second.isEmpty() || found->second.last() != begin) return false;
        found->second.removeLast();
        if (found->second.isEmpty()) deferred.erase(found);
        return true;
    }

    // Writes of a lane inside a transaction wait for its commit; others are heard at once.
    void recordWrites(int lane, const QSet<QString>& writes) {
        if (writes.isEmpty()) return;
        const auto scope = scopes.find(lane);
        if (scope != scopes.end() && !scope->second.empty()) scope->second.back().unite(writes);
        else notify(writes);
    }
    void pushScope(int lane) { scopes[lane].emplace_back(); }
    void popScope(int lane, bool committed) {
        auto& stack = scopes[lane];
        QSet<QString> written = std::move(stack.back());
        stack.pop_back();
        if (stack.empty()) scopes.erase(lane);
        if (committed) recordWrites(lane, written);
    }

    void notify(const QSet<QString>& writes) {
        std::erase_if(watchers, [](const auto& watcher) { return watcher.expired(); });
        for (const auto& weak : std::vector(watchers)) {
            const auto watcher = weak.lock();
            if (watcher && !watcher->cancelled && (!watcher->reads || watcher->reads->intersects(writes))) refresh(watcher);
        }
    }

    void refresh(std::shared_ptr<WatchedQuery::State> watcher) {
        startDetached(runWatched(submitStatement(callerLane, watcher->sql, watcher->params), watcher));
    }

    static QCoro::Task<> runWatched(QFuture<StatementOutcome> pending, std::shared_ptr<WatchedQuery::State> watcher) {
        try {
            FinishedOnce waiting(pending);
            StatementOutcome outcome = co_await waiting;
            if (watcher->cancelled) co_return;
            watcher->reads = std::move(outcome.reads);
            watcher->onRows(outcome.result);
        } catch (...) {
            if (watcher->cancelled) co_return;
            if (watcher->onError) watcher->onError(std::current_exception());
            else ALog(QStringLiteral("watched select failed: ") + errorText(std::current_exception()), ALogMode::error);
        }
    }

    // The set-up is shared with the worker's job, which may outlive this frame.
    static QCoro::Task<> open(std::shared_ptr<DatabaseCore> core, std::shared_ptr<const Database::Setup> setup) {
        try {
            const std::function<void(std::unique_ptr<NativeConnection>&)> openOnWorker =
                [setup](std::unique_ptr<NativeConnection>& slot) { slot = setup->openConnection(); };
            const QFuture<void> opened = core->submit<void>(openingLane, openOnWorker);
            FinishedOnce waiting(opened);
            co_await waiting;
            const SqlExecutor opening(core, openingLane, 0);
            QCoro::Task<> preparing = setup->prepare(opening);
            co_await std::move(preparing);
            core->releaseLane(openingLane);
            core->readyPromise.finish();
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            try {
                std::rethrow_exception(error);
            } catch (const DatabaseSetupError&) {
            } catch (...) {
                error = std::make_exception_ptr(DatabaseSetupError(errorText(error)));
            }
            ALog(setup->name + QStringLiteral(" could not be opened: ") + errorText(error), ALogMode::error);
            core->refuseAll(error);
            core->readyPromise.setException(error);
            core->readyPromise.finish();
        }
    }

    std::unique_ptr<DatabaseWorker> worker;
    int activeLane = openingLane;
    int nextLane = 2;
    std::deque<std::variant<QueuedJob, LaneRequest>> held;
    std::exception_ptr refusal;
    bool closed = false;
    std::map<int, std::vector<QSet<QString>>> scopes;
    std::map<int, QStringList> deferred;
    std::uint64_t savepoints = 0;
    std::vector<std::weak_ptr<WatchedQuery::State>> watchers;
    QPromise<void> readyPromise;
    QFuture<void> readyFuture;
};

QCoro::Task<SqlResult> SqlExecutor::select(QString sql, SqlParams params) const {
    const std::shared_ptr<DatabaseCore> core = core_;
    const int lane = lane_;
    QFuture<StatementOutcome> pending = core->submitStatement(lane, std::move(sql), std::move(params));
    // Awaited as a plain future, then taken out: awaiting the typed one would copy every row.
    FinishedOnce finished{QFuture<void>(pending)};
    co_await finished;
    StatementOutcome outcome = pending.takeResult();
    core->recordWrites(lane, outcome.writes);
    co_return std::move(outcome.result);
}

namespace {

// The value of a mapped or streamed select once its job is done, its writes recorded.
QCoro::Task<std::shared_ptr<void>> mappedValue(std::shared_ptr<DatabaseCore> core, int lane, QFuture<DatabaseCore::MappedOutcome> pending) {
    FinishedOnce finished{QFuture<void>(pending)};
    co_await finished;
    DatabaseCore::MappedOutcome outcome = pending.takeResult();
    core->recordWrites(lane, outcome.writes);
    co_return std::move(outcome.value);
}

}  // namespace

QCoro::Task<std::shared_ptr<void>> SqlExecutor::selectErased(QString sql, SqlParams params, ErasedMap map) const {
    return mappedValue(core_, lane_, core_->submitMapped(lane_, std::move(sql), std::move(params), std::move(map)));
}

QCoro::Task<std::shared_ptr<void>> SqlExecutor::selectErasedStreamed(QString sql, SqlParams params, ErasedRead read) const {
    return mappedValue(core_, lane_, core_->submitStreamed(lane_, std::move(sql), std::move(params), std::move(read)));
}

QCoro::Task<ExecResult> SqlExecutor::execute(QString sql, SqlParams params) const {
    const std::shared_ptr<DatabaseCore> core = core_;
    const int lane = lane_;
    const QFuture<StatementOutcome> pending = core->submitStatement(lane, std::move(sql), std::move(params));
    FinishedOnce waiting(pending);
    const StatementOutcome outcome = co_await waiting;
    core->recordWrites(lane, outcome.writes);
    co_return outcome.exec;
}

QCoro::Task<ExecResult> SqlExecutor::executeBatch(QString sql, BatchParams rows) const {
    const std::shared_ptr<DatabaseCore> core = core_;
    const int lane = lane_;
    // The rows are held here too, so they are freed on this thread once written: the worker's
    // time goes to writing, and a batch made here is not handed back piece by piece.
    const auto shared = std::make_shared<const BatchParams>(std::move(rows));
    const QFuture<StatementOutcome> pending = core->submitBatch(lane, std::move(sql), shared);
    FinishedOnce waiting(pending);
    const StatementOutcome outcome = co_await waiting;
    core->recordWrites(lane, outcome.writes);
    co_return outcome.exec;
}

QCoro::Task<> SqlExecutor::transaction(TransactionBody body) const {
    const std::shared_ptr<DatabaseCore> core = core_;
    if (lane_ != callerLane) {
        QCoro::Task<> nested = runTransaction(core, std::move(body), lane_, depth_);
        co_await std::move(nested);
        co_return;
    }
    const auto [lane, granted] = core->requestLane();
    FinishedOnce waiting(granted);
    co_await waiting;
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = runTransaction(core, std::move(body), lane, 0);
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    core->releaseLane(lane);
    if (failure) std::rethrow_exception(failure);
}

// Statements of a transaction; co_await operands are named locals throughout this file, since
// GCC 12 may destroy temporaries of a co_await expression twice.
QCoro::Task<> SqlExecutor::runTransaction(std::shared_ptr<DatabaseCore> core, TransactionBody body, int lane,
                                          int depth) {
    const SqlExecutor inner(core, lane, depth + 1);
    const QString savepoint = savepointName(depth, ++core->savepoints);
    const QString begin = depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + savepoint;
    const QString commit = depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint;
    core->defer(lane, begin);
    core->pushScope(lane);
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = body(inner);
        co_await std::move(running);
        if (core->dropDeferred(lane, begin)) {
            // The body issued nothing: there is nothing to end.
        } else if (depth == 0) {
            // COMMIT ends the savepoints whose RELEASE still waits.
            core->deferred.erase(lane);
            QCoro::Task<ExecResult> committing = inner.execute(commit);
            co_await std::move(committing);
        } else {
            core->defer(lane, commit);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    core->popScope(lane, !failure);
    if (!failure) co_return;
    // A body that issued nothing has nothing to undo; ROLLBACK ends every savepoint.
    if (core->dropDeferred(lane, begin)) std::rethrow_exception(failure);
    if (depth == 0) core->deferred.erase(lane);
    const QStringList undo = depth == 0 ? QStringList{QStringLiteral("ROLLBACK")}
                                        : QStringList{QStringLiteral("ROLLBACK TO ") + savepoint, QStringLiteral("RELEASE ") + savepoint};
    try {
        for (const QString& statement : undo) {
            QCoro::Task<ExecResult> undoing = inner.execute(statement);
            co_await std::move(undoing);
        }
    } catch (...) {
        // The failure that ended the body is the one to report.
    }
    std::rethrow_exception(failure);
}

std::unique_ptr<WatchedQuery> SqlExecutor::watch(QString sql, SqlParams params, RowsHandler onRows,
                                                 ErrorHandler onError) const {
    auto state = std::make_shared<WatchedQuery::State>();
    state->sql = std::move(sql);
    state->params = std::move(params);
    state->onRows = std::move(onRows);
    state->onError = std::move(onError);
    core_->watchers.push_back(state);
    core_->refresh(state);
    return std::unique_ptr<WatchedQuery>(new WatchedQuery(state));
}

Database::Database(Setup setup) : core_(std::make_shared<DatabaseCore>()), executor_(core_, callerLane, 0) {
    aliveDatabases().insert(this);
    startDetached(DatabaseCore::open(core_, std::make_shared<const Setup>(std::move(setup))));
}

Database::~Database() {
    aliveDatabases().erase(this);
    end();
}

void Database::end() {
    if (!core_->closed) {
        core_->closed = true;
        core_->refuseAll(std::make_exception_ptr(DatabaseClosedError()));
    }
    core_->worker.reset();
}

void Database::endAll() {
    for (Database* database : std::exchange(aliveDatabases(), {})) database->end();
}

QCoro::Task<> Database::ready() const {
    FinishedOnce ready(core_->readyFuture);
    co_await ready;
}

QCoro::Task<> Database::close() {
    const std::shared_ptr<DatabaseCore> core = core_;
    if (core->closed) co_return;
    const std::function<void(std::unique_ptr<NativeConnection>&)> closeConnection =
        [](std::unique_ptr<NativeConnection>& connection) { connection.reset(); };
    const QFuture<void> closing = core->submit<void>(callerLane, closeConnection);
    core->closed = true;
    for (const auto& weak : core->watchers)
        if (const auto watcher = weak.lock()) watcher->cancelled = true;
    try {
        FinishedOnce waiting(closing);
        co_await waiting;
    } catch (...) {
        // A database that never opened closes all the same.
    }
    core->worker.reset();
}

bool Database::isClosed() const { return core_->closed; }

}  // namespace iw::db
