#include "lib_base/database/database.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/database/sql_error.h"
#include "test_support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::db {
namespace {

TEST(Smoke, OpensAndSelects) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.db"));
    Database database({[path] { return NativeConnection::open(path); },
                       [](const SqlExecutor&) -> QCoro::Task<> { co_return; }, QStringLiteral("test")});
    const SqlResult rows = test::runTask(database.executor().select(QStringLiteral("SELECT LOWER('ÄBC') AS l, 1 AS n")));
    EXPECT_EQ(std::get<QString>(rows.rows[0].values[0]), QStringLiteral("äbc"));
    test::runTask(database.close());
}

}  // namespace
}  // namespace iw::db
