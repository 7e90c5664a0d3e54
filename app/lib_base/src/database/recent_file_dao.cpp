#include "lib_base/database/recent_file_dao.h"

#include "lib_base/database/table_writes.h"
#include "lib_base/database/tables/recent.h"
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

}  // namespace iw::db
