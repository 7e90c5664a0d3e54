/*
 * Reads and writes the recent table, whose id is a file's key: the path below the local root if
 * the file lies there, otherwise the path as given. The methods that take a path turn it into the
 * key through keyOf, while the rename and remove methods use their arguments as ids unchanged, so
 * those must already be keys. Steps that belong together run in one transaction, through the inner
 * executor handed to its body.
 */
#include "lib_base/database/recent_file_dao.h"

#include "lib_base/database/table_writes.h"
#include "lib_base/database/tables/recent.h"
#include "lib_base/console.h"
#include "lib_base/local_paths.h"

#include <core/clock.h>

#include <QRegularExpression>

#include <memory>

namespace iw::db {
namespace {

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
}

}  // namespace

// The character after the root decides, not the prefix alone. With the root "/data/iw",
// "/data/iw/a/b.pdf" gives "a/b.pdf", while "/data/iwx/b.pdf" has an "x" at index 8 and comes back
// whole. The root itself, with or without one separator after it, also comes back unchanged.
QString RecentFileDao::keyOf(const QString& path) {
    QString root = util::getLocalPath();
    while (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))) root.chop(1);
    if (root.isEmpty() || path.size() <= root.size() + 1 || !path.startsWith(root)) return path;
    const QChar separator = path.at(root.size());
    if (separator != QLatin1Char('/') && separator != QLatin1Char('\\')) return path;
    return path.mid(root.size() + 1);
}

QCoro::Task<std::int64_t> RecentFileDao::addLocalRecent(QString path, std::optional<std::int64_t> pageNo,
                                                        std::int64_t size) const {
    const QString key = keyOf(path);
    auto outcome = std::make_shared<std::int64_t>(0);
    // A coroutine lambda reads its captures through the closure object, so body has to live until
    // the transaction has been awaited. The shared outcome carries the number out of it.
    const SqlExecutor::TransactionBody body = [key, pageNo, size, outcome](const SqlExecutor& inner) -> QCoro::Task<> {
        const SqlParams byKey{key};
        QCoro::Task<SqlResult> finding = inner.select(QStringLiteral("SELECT id FROM recent WHERE id = ?1"), byKey);
        const SqlResult found = co_await std::move(finding);
        const std::int64_t now = nowMs();
        if (!found.rows.empty()) {
            RecentFilesCompanion change;
            change.updateTime = now;
            change.pageNo = std::int64_t{0};
            if (pageNo) change.page = std::optional<std::int64_t>(*pageNo);
            QCoro::Task<std::int64_t> updating = updateRows<RecentFilesTable>(inner, change, QStringLiteral("id = ?1"), byKey);
            *outcome = co_await std::move(updating);
            co_return;
        }
        // The name is what follows the last separator of either kind: "a/b.pdf" gives "b.pdf", and
        // a key without a separator is its own name.
        const QString name = key.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
        Value<std::optional<std::int64_t>> page;
        if (pageNo) page = std::optional<std::int64_t>(*pageNo);
        QCoro::Task<std::int64_t> inserting =
            insertRow<RecentFilesTable>(inner, RecentFilesCompanion::insert(now, name, key, size, now, page));
        *outcome = co_await std::move(inserting);
    };
    QCoro::Task<> recording = executor_.transaction(body);
    co_await std::move(recording);
    co_return *outcome;
}

QCoro::Task<std::optional<std::int64_t>> RecentFileDao::getPageNoByPath(QString path) const {
    QCoro::Task<SqlResult> finding = executor_.select(QStringLiteral("SELECT page FROM recent WHERE id = ?1"), {keyOf(path)});
    const SqlResult found = co_await std::move(finding);
    if (found.rows.empty()) co_return std::nullopt;
    const SqlValue& page = found.value(0, QStringLiteral("page"));
    // A NULL page gives the same empty answer as a missing row, so callers can't tell the two
    // apart.
    if (isNull(page)) co_return std::nullopt;
    co_return std::get<std::int64_t>(page);
}

std::unique_ptr<WatchedQuery> RecentFileDao::getAllRecentWatched(RowsHandler onRows) const {
    // Each result is mapped in full and in row order, so the handler gets the whole list, latest
    // update_time first, and not just the changes.
    return executor_.watch(QStringLiteral("SELECT * FROM recent ORDER BY update_time DESC"), {},
                           [onRows = std::move(onRows)](const SqlResult& result) {
                               std::vector<RecentFile> rows;
                               rows.reserve(result.rows.size());
                               for (std::size_t row = 0; row < result.rows.size(); ++row)
                                   rows.push_back(RecentFilesTable::map(result, row));
                               onRows(rows);
                           });
}

QCoro::Task<> RecentFileDao::updateRecentPath(QString oldKey, QString newKey) const {
    printToStdout(QStringLiteral("updateRecentPath ") + oldKey + u' ' + newKey);
    const SqlExecutor::TransactionBody body = [oldKey, newKey](const SqlExecutor& inner) -> QCoro::Task<> {
        // A row already under the new key goes first, or the moved row would meet its id. Both
        // steps share a transaction, so that a failing update doesn't leave the deletion behind.
        QCoro::Task<ExecResult> clearing = inner.execute(QStringLiteral("DELETE FROM recent WHERE id = ?1"), {newKey});
        co_await std::move(clearing);
        QCoro::Task<ExecResult> moving =
            inner.execute(QStringLiteral("UPDATE recent SET id = ?2 WHERE id = ?1"), {oldKey, newKey});
        co_await std::move(moving);
    };
    QCoro::Task<> running = executor_.transaction(body);
    co_await std::move(running);
}

QCoro::Task<std::int64_t> RecentFileDao::updateRecentDir(QString oldKey, QString newKey) const {
    // The folder's own key and the keys below it, matched exactly: a key of another folder
    // whose name begins alike, or holding "%" or "_", stays.
    const QString sql = QStringLiteral("UPDATE recent SET id = ?3 || substr(id, length(?1) + 1) WHERE id = ?1 OR ") +
                        pathPrefixCondition(QStringLiteral("id"), 2) + QStringLiteral(" OR ") +
                        pathPrefixCondition(QStringLiteral("id"), 4);
    // ?2 and ?4 are the folder's prefix with either separator. Moving "docs" to "notes", the key
    // "docs/a.pdf" keeps its text from character 5, "/a.pdf", and becomes "notes/a.pdf"; "docs"
    // itself keeps nothing and becomes "notes".
    const SqlParams params{oldKey, oldKey + u'/', newKey, oldKey + u'\\'};
    const SqlExecutor::TransactionBody body = [sql, params, oldKey, newKey](const SqlExecutor& inner) -> QCoro::Task<> {
        printToStdout(QStringLiteral("updateRecentPath isDirectory ") + oldKey + u' ' + newKey);
        QCoro::Task<ExecResult> moving = inner.execute(sql, params);
        co_await std::move(moving);
    };
    QCoro::Task<> running = executor_.transaction(body);
    co_await std::move(running);
    // A fixed result, not the number of rows moved.
    co_return 1;
}

QCoro::Task<> RecentFileDao::removeRecent(QStringList keys) const {
    std::vector<SqlParams> rows;
    // Each key becomes a row of one value, bound to ?1 in its own run of the statement.
    for (const QString& key : keys) rows.push_back({key});
    QCoro::Task<ExecResult> removing =
        executor_.executeBatch(QStringLiteral("DELETE FROM recent WHERE id = ?1"), BatchParams(rows));
    co_await std::move(removing);
}

}  // namespace iw::db
