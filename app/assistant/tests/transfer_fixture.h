#pragma once
// The world of the transfer task tests: the cloud test's world plus a fresh app database in the
// dependency registry, the fake clock, and a recording of every list the task watch delivered.

#include "assistant/service/service_helper.h"
#include "assistant/service/work_manager.h"
#include "cloud_fixture.h"
#include "lib_base/database/app_database_connection.h"
#include "test_support/fake_clock.h"
#include "test_support/wait_until.h"

#include <QDir>

namespace iw::assistant::test {

using iw::test::RecordedRequest;
using iw::test::waitUntil;

class TransferTest : public CloudTest {
public:
    void SetUp() override {
        CloudTest::SetUp();
        clock.install();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        database = DependencyRegistry::instance().put(std::make_shared<db::AppDatabase>(
            QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("transfer-test-key"), [root = folder.path()] { return root; }}));
        runTask(database->ready());
    }

    void TearDown() override {
        watch.reset();
        cloud.releaseStalled();
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        setClock(nullptr);
        CloudTest::TearDown();
    }

    // Signs in a user whose profile the client stores, so tasks belong to that user.
    void signInWithProfile() {
        signIn();
        UserInfoEntity user;
        user.userId = 42;
        service_helper::setUserInfo(user);
    }

    void watchTasks() {
        watch = WorkManager::registerCallback([this](const std::vector<db::DownloadTask>& tasks) { lists.push_back(tasks); });
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    std::optional<db::DownloadTask> row(std::int64_t id) {
        const db::SqlResult result =
            runTask(database->executor().select(QStringLiteral("SELECT * FROM download_tasks WHERE id = ?1"), {id}));
        if (result.rows.empty()) return std::nullopt;
        return db::DownloadTasksTable::map(result, 0);
    }
    db::DownloadTaskStatus status(std::int64_t id) { return row(id).value().status; }
    bool waitForStatus(std::int64_t id, db::DownloadTaskStatus wanted) {
        return waitUntil([&] { return row(id) && row(id)->status == wanted; });
    }

    // Every progress write (receive, total) and status change from now on, recorded by triggers
    // on the database's connection: only the progress write sets receive.
    void recordWrites() {
        runTask(database->executor().execute(QStringLiteral("CREATE TEMP TABLE status_changes (task INTEGER, status INTEGER)")));
        runTask(database->executor().execute(QStringLiteral(
            "CREATE TEMP TRIGGER status_change AFTER UPDATE OF status ON download_tasks WHEN OLD.status != NEW.status "
            "BEGIN INSERT INTO status_changes VALUES (NEW.id, NEW.status); END")));
        runTask(database->executor().execute(QStringLiteral("CREATE TEMP TABLE progress_writes (task INTEGER, receive INTEGER, total INTEGER)")));
        runTask(database->executor().execute(QStringLiteral(
            "CREATE TEMP TRIGGER progress_write AFTER UPDATE OF receive ON download_tasks "
            "BEGIN INSERT INTO progress_writes VALUES (NEW.id, NEW.receive, NEW.total); END")));
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> progressWrites(std::int64_t id) {
        const db::SqlResult result = runTask(
            database->executor().select(QStringLiteral("SELECT receive, total FROM progress_writes WHERE task = ?1 ORDER BY rowid"), {id}));
        std::vector<std::pair<std::int64_t, std::int64_t>> writes;
        for (const db::SqlRow& r : result.rows) writes.emplace_back(std::get<std::int64_t>(r.values[0]), std::get<std::int64_t>(r.values[1]));
        return writes;
    }

    std::vector<db::DownloadTaskStatus> statusChanges(std::int64_t id) {
        const db::SqlResult result =
            runTask(database->executor().select(QStringLiteral("SELECT status FROM status_changes WHERE task = ?1 ORDER BY rowid"), {id}));
        std::vector<db::DownloadTaskStatus> changes;
        for (const db::SqlRow& r : result.rows) changes.push_back(db::StatusConverter::fromSql(std::get<std::int64_t>(r.values[0])));
        return changes;
    }

    // The recorded requests of one method and path prefix.
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& pathPrefix) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.method == method && request.path.rfind(pathPrefix, 0) == 0) found.push_back(request);
        return found;
    }

    iw::test::FakeClock clock;
    std::shared_ptr<db::AppDatabase> database;
    std::unique_ptr<db::WatchedQuery> watch;
    std::vector<std::vector<db::DownloadTask>> lists;
};

}  // namespace iw::assistant::test
