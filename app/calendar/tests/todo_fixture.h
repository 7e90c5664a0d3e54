#pragma once
// Shared set-up of the to-do tests: the test process's own application-support folder (the
// test main gives every process fresh XDG folders), the sign-in service for the current user
// id, a fake clock, rows and tasks written by our own code, and the command-line tools that
// read the files from outside.

#include "calendar/data/calendar_database.h"
#include "calendar/data/db_datasource.h"
#include "calendar/domain/db_repository.h"
#include "core/app_paths.h"
#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "test_support/fake_clock.h"
#include "test_support/run_program.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::calendar::test {

using iw::test::ProgramResult;
using iw::test::runProgram;

using iw::test::runTask;

// 2024-03-05 09:07:01 UTC, the fake clock's start.
inline constexpr std::int64_t startMillis = 1709629621000;
// A day in milliseconds.
inline constexpr std::int64_t dayMillis = 86'400'000;

inline TaskData taskRow(const QString& taskId, const QString& title, std::optional<QString> group = std::nullopt) {
    TaskData row;
    row.taskId = taskId;
    row.title = title;
    row.taskListId = std::move(group);
    row.status = statusNeedsAction;
    row.lastModified = startMillis;
    return row;
}

inline TaskGroupData groupRow(std::optional<QString> taskListId, const QString& title, std::int64_t createTime = startMillis) {
    TaskGroupData row;
    row.taskListId = std::move(taskListId);
    row.userId = QStringLiteral("12345");
    row.title = title;
    row.lastModified = createTime;
    row.createTime = createTime;
    return row;
}

inline TaskPtr task(const QString& taskId, std::int64_t sort = 0, const QString& status = statusNeedsAction) {
    auto made = std::make_shared<TaskEntity>(std::nullopt, startMillis, taskId);
    made->taskId = taskId;
    made->status = status;
    made->sort = sort;
    return made;
}

// A user group with taskListId id, made (and last changed) at createTime.
inline TaskGroupPtr group(const char* id, const char* title, std::int64_t createTime, bool synced = false) {
    auto made = std::make_shared<TaskGroupEntity>(QString::fromLatin1(title));
    made->taskListId = QString::fromLatin1(id);
    made->createTime = made->lastModified = createTime;
    made->hasSync = synced;
    return made;
}

inline QStringList titlesOf(const TaskGroupList& groups) {
    QStringList titles;
    for (const TaskGroupPtr& g : groups) titles << g->title().value_or(QString());
    return titles;
}

inline QStringList idsOf(const TaskList& tasks) {
    QStringList ids;
    for (const TaskPtr& t : tasks) ids << t->taskId.value_or(QString());
    return ids;
}

class TodoTest : public ::testing::Test {
protected:
    TodoTest() {
        clock_.install();
        auth_ = DependencyRegistry::instance().put(std::make_shared<AuthService>(storeDir_.path()));
        runTask(auth_->init());
    }
    ~TodoTest() override {
        runTask(auth_->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        setClock(nullptr);
    }

    static QString supportPath(const QString& relative) { return applicationSupportDir() + u'/' + relative; }
    static QByteArray passphrase() { return AppConfig::text("database.passphrase").toUtf8(); }

    // A database of the user folder; closed (and the object dropped) by reopen and by the
    // fixture's end.
    CalendarDatabase& open(const QString& folder = QStringLiteral("12345")) {
        database_ = std::make_shared<CalendarDatabase>(_openConnection(folder));
        return *database_;
    }
    CalendarDatabase& reopen(const QString& folder = QStringLiteral("12345")) {
        closeDatabase();
        return open(folder);
    }
    void closeDatabase() {
        if (database_) runTask(database_->close());
        database_.reset();
    }
    // The repository over a data source of the open database.
    std::shared_ptr<DBRepositoryImpl> repository() {
        return std::make_shared<DBRepositoryImpl>(std::make_shared<DBDatasource>(database_, QStringLiteral("12345")));
    }
    void TearDown() override { closeDatabase(); }

    // The sqlcipher tool's answer to the SQL on the encrypted file, keyed on standard input.
    static ProgramResult sqlcipher(const QString& path, const QString& sql) {
        return runProgram(QStringLiteral("sqlcipher"), {path},
                          "PRAGMA key = '" + passphrase() + "';\n" + sql.toUtf8() + "\n");
    }

    iw::test::FakeClock clock_;
    QTemporaryDir storeDir_;
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<CalendarDatabase> database_;
};

}  // namespace iw::calendar::test
