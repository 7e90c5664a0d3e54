/*
 * Runs a repository against a database on disk and lets a test steer time and read back what the
 * repository reported. SetUp puts the database and the device storage into the shared registry and
 * only then builds the repository; TearDown drops the repository first, then closes and
 * unregisters what lay beneath it. The helpers turn coroutine calls into plain ones through
 * runTask. stored and dump read rows with SQL of their own, so a check on a write does not lean on
 * the repository's own reads.
 */
#pragma once
// A real app database for the knowledge store's tests, registered as start-up registers it, a
// fake clock, the installation's client id, and a store whose notices and console lines are
// recorded.

#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/link_device_storage.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {

using iw::test::runTask;

// The notices as "entry 5 create", "entries 5,6 delete", "base 3 update".
class RecordingNotifier final : public KnowledgeChangeNotifier {
public:
    void notifyLocalKnowledgeChange(std::int64_t id, SyncOperation operation) override {
        notices << QStringLiteral("entry %1 %2").arg(id).arg(name(operation));
    }
    // A list gives one notice whatever its length, with the ids in the order received, so a test
    // can tell one batch call from several single ones.
    void notifyLocalKnowledgeChange(const std::vector<std::int64_t>& ids, SyncOperation operation) override {
        QStringList list;
        for (const std::int64_t id : ids) list << QString::number(id);
        notices << QStringLiteral("entries %1 %2").arg(list.join(u','), name(operation));
    }
    void notifyLocalBaseChange(std::int64_t baseId, SyncOperation operation) override {
        notices << QStringLiteral("base %1 %2").arg(baseId).arg(name(operation));
    }
    static QString name(SyncOperation operation) {
        switch (operation) {
        case SyncOperation::create: return QStringLiteral("create");
        case SyncOperation::update: return QStringLiteral("update");
        case SyncOperation::delete_: return QStringLiteral("delete");
        }
        // Reached only by a value outside the three cases; the notice then ends in an empty word.
        return {};
    }
    QStringList notices;
};

inline const QString testPassphrase = QStringLiteral("Tq1n7Yf3Dy3Hm0Rk");

class KnowledgeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before anything is opened or written, so that times taken from here on come
        // from the fake clock.
        clock.install();
        // Rows left behind by a run that stopped before its TearDown would otherwise show up in
        // this test.
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{testPassphrase, {}});
        runTask(database->ready());
        DependencyRegistry::instance().put(database);
        auto devices = std::make_shared<LinkDeviceStorage>(folder.path());
        runTask(devices->init());
        DependencyRegistry::instance().put(devices);
        // The repository is handed only the notifier and the print function, not the database, so
        // the registrations above have to come first.
        repo = std::make_unique<DatabaseRepo>(
            DatabaseRepo::Collaborators{.notifier = notifier, .print = [this](const QString& line) { console << line; }});
    }
    void TearDown() override {
        // The probe is static and outlives a test. One that a failing test left set would act on
        // the statements of later tests.
        db::NativeConnection::setStatementProbeForTests({});
        repo.reset();
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        // Drops the fixture's own reference once the registry's is gone and before the folder is
        // deleted.
        database.reset();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        // The installed clock is a member of this fixture and dies with it, so it must not stay
        // installed.
        setClock(nullptr);
    }

    // Takes the optional fields before the base, unlike addKnowledge, because most tests set them
    // alone. Tests that compute an expected digest repeat the default source type 4.
    db::KnowledgeData add(const QString& content, NewKnowledge optional = {}, const QString& base = {}, std::int64_t sourceType = 4) {
        return runTask(repo->addKnowledge(content, base, sourceType, std::move(optional)));
    }
    // Does not filter by state, so an entry marked deleted is still returned. Empty means that no
    // row has the id.
    std::optional<db::KnowledgeData> stored(std::int64_t id) const {
        const db::SqlResult rows = runTask(database->executor().select(QStringLiteral("SELECT * FROM knowledge WHERE id = ?1"), {id}));
        if (rows.rows.empty()) return std::nullopt;
        return db::KnowledgeTable::map(rows, 0);
    }
    // Every value of the table as SQL literals, row by row.
    QStringList dump(const QString& table) const {
        // The fixed order makes two dumps comparable line by line. The table name is joined into
        // the text because SQL cannot bind an identifier as a parameter.
        const db::SqlResult rows = runTask(database->executor().select(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id")));
        QStringList lines;
        for (const db::SqlRow& row : rows.rows) {
            QStringList values;
            for (const db::SqlValue& value : row.values) values << db::sqlLiteral(value);
            lines << values.join(u'|');
        }
        return lines;
    }
    static QStringList contents(const KnowledgeList& list) {
        QStringList texts;
        for (const KnowledgeWithTags& entry : list) texts << entry.knowledge.content;
        return texts;
    }
    static QStringList contents(const std::vector<db::KnowledgeData>& list) {
        QStringList texts;
        for (const db::KnowledgeData& entry : list) texts << entry.content;
        return texts;
    }
    // Runs the task with the fake clock moving, so that its pauses end.
    template <class T>
    T runMoving(QCoro::Task<T> task) {
        QEventLoop loop;
        iw::test::detail::Outcome<T> outcome;
        // The handle stays in scope through the loop below, which waits for the outcome that the
        // wrapped task fills in.
        QCoro::Task<> settling = iw::test::detail::settle(std::move(task), &outcome, &loop);
        QDeadlineTimer deadline(std::chrono::seconds(20));
        // Each pass moves fake time by 1 ms and then handles events, so a 50 ms pause needs about
        // 50 passes. The deadline runs on real time: a task that never ends fails the test after
        // 20 seconds instead of hanging it.
        while (!outcome.done && !deadline.hasExpired()) {
            clock.advance(std::chrono::milliseconds(1));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        EXPECT_TRUE(outcome.done);
        if (outcome.error) std::rethrow_exception(outcome.error);
        if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
    }
    // One round trip through the executor, then delivery of posted events. Tests call it before
    // they read what a watcher received.
    void settle() const {
        runTask(database->executor().select(QStringLiteral("SELECT 1")));
        QCoreApplication::sendPostedEvents();
    }

    iw::test::FakeClock clock;
    // A new folder for each test, so nothing the device storage keeps there passes from one test
    // to the next.
    QTemporaryDir folder;
    std::shared_ptr<db::AppDatabase> database;
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    QStringList console;
    // Declared last and so destroyed first, before the console list that its print function writes
    // to.
    std::unique_ptr<DatabaseRepo> repo;
};

}  // namespace iw::knowledge_base::test
