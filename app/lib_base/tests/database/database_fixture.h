#pragma once
// Shared set-up of the database tests: a fresh application-support folder per test, the test
// passphrase, and short ways to run statements.

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/encrypted_sqlite.h"
#include "lib_base/database/native_connection.h"
#include "test_support/run_program.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::db::test {

using iw::test::ProgramResult;
using iw::test::runProgram;

inline QString text(const SqlValue& value) { return std::holds_alternative<QString>(value) ? std::get<QString>(value) : sqlLiteral(value); }

inline const QString testPassphrase = QStringLiteral("Tq4x9Pm2Lr7Zk3Wd");

class DatabaseTest : public ::testing::Test {
protected:
    // The test main gives each process fresh folders (and CTest runs every case in a process of
    // its own); the users' folders are emptied as well for runs of the whole program.
    DatabaseTest() { removeUserFolders(); }
    ~DatabaseTest() override { removeUserFolders(); }
    static void removeUserFolders() {
        for (const char* user : {"default", "1234"}) QDir(userDatabaseFolder(QString::fromLatin1(user))).removeRecursively();
    }

    DatabaseSettings settings() const {
        return {testPassphrase, [root = syncRoot] { return root; }};
    }
    std::unique_ptr<AppDatabase> openApp(const QString& userId) {
        auto database = std::make_unique<AppDatabase>(userId, settings());
        return database;
    }
    static SqlResult select(const SqlExecutor& executor, const QString& sql, SqlParams params = {}) {
        return iw::test::runTask(executor.select(sql, std::move(params)));
    }
    static ExecResult execute(const SqlExecutor& executor, const QString& sql, SqlParams params = {}) {
        return iw::test::runTask(executor.execute(sql, std::move(params)));
    }
    // The single value of a one-row, one-column result.
    static SqlValue scalar(const SqlExecutor& executor, const QString& sql, SqlParams params = {}) {
        const SqlResult result = select(executor, sql, std::move(params));
        return result.rows.at(0).values.at(0);
    }
    // Every refresh of a watched select queued before now has run and reached its handler: a
    // later statement runs after them on the worker, and their results, posted before its own,
    // are delivered here even when the statement's result was taken without waiting.
    static void settleWatches(const SqlExecutor& executor) {
        scalar(executor, QStringLiteral("SELECT 1"));
        QCoreApplication::sendPostedEvents();
    }
    // "name|type|notnull|dflt|pk" per column of the table.
    static QStringList tableLayout(const SqlExecutor& executor, const QString& table) {
        QStringList rows;
        for (const SqlRow& row : select(executor, QStringLiteral("PRAGMA table_info(%1)").arg(table)).rows) {
            QStringList fields;
            for (std::size_t i = 1; i <= 5; ++i) fields << text(row.values[i]);
            rows << fields.join(u'|');
        }
        return rows;
    }
    // A keyed connection on the user's encrypted file, outside any database object.
    static std::unique_ptr<NativeConnection> openKeyed(const QString& path) {
        auto connection = NativeConnection::open(path, NativeConnection::OpenMode::existingOnly);
        setupEncryptedDatabaseConnection(*connection, testPassphrase.toUtf8());
        return connection;
    }
    // A plain file written by our layer without a key.
    static std::unique_ptr<NativeConnection> createPlain(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return NativeConnection::open(path);
    }

    QTemporaryDir home_;
    QString syncRoot = QStringLiteral("C:/S");
};

}  // namespace iw::db::test
